#pragma once

#include "FieldDef.h"
#include "PgConnection.h"
#include "SqliteConnection.h"
#include "TableSource.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace customer {

// Every customer of the customer table, in Id order, as stored: the one
// place the exports read the table. A Veri.db is opened read-only, checked
// page by page before the first row (so a damaged file fails at once instead
// of handing out what a broken tree happens to reach) and read in one read
// transaction; a table on a server is checked as at start-up and streamed in
// one statement, so one consistent read too. Every failure throws
// DatabaseError: "Cannot open '%1': %2" before the first row, "Cannot read
// '%1': %2" after it, with the engine's words.
class CustomerRows {
public:
    CustomerRows(const data::TableSource& veri, bool withPicture);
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
    void openFile();
    void openServer(const data::TableSource& veri);

    QString m_location;
    QList<data::FieldDef> m_fields;
    // One of them, and the read on it, which goes first.
    std::optional<data::SqliteConnection> m_file;
    std::optional<data::PgConnection> m_server;
    std::unique_ptr<data::RowReader> m_select;
};

} // namespace customer
