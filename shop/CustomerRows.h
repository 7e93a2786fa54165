#pragma once

#include "FieldDef.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace customer {

// Every customer of a Veri.db, in Id order, as stored: the one place the
// exports read the table. The file is opened read-only, checked page by
// page before the first row (so a damaged file fails at once instead of
// handing out what a broken tree happens to reach) and read in one read
// transaction. Every failure throws DatabaseError: "Cannot open '%1': %2"
// before the first row, "Cannot read '%1': %2" after it, with the engine's words.
class CustomerRows {
public:
    CustomerRows(const QString& veriPath, bool withPicture);
    CustomerRows(const CustomerRows&) = delete;
    CustomerRows& operator=(const CustomerRows&) = delete;

    // Moves to the next customer; false after the last.
    bool next();

    // Where a column is read from, found once, before the rows.
    int columnOf(const QString& name) const;

    qint64 id() const;
    // The stored bytes, not checked for being UTF-8; valid until next().
    QByteArrayView text(int column) const;
    // nullopt when empty; NaN when what is stored is not a number.
    std::optional<double> amount(int column) const;
    QByteArray picture() const;

private:
    QString m_veriPath;
    QList<data::FieldDef> m_fields;
    data::SqliteConnection m_veri;
    std::optional<data::SqliteStatement> m_select;
};

} // namespace customer
