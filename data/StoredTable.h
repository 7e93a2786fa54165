#pragma once

#include "DatabaseError.h"
#include "FieldDef.h"
#include "FieldSet.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace data {

// One table of an existing SQLite file, opened read-write: the check of its
// columns, the statements that read and write its rows by id, and the
// transactions that make every write durable when it returns. Rows are named
// by the auto-increment column, or by SQLite's own rowid without one.
class StoredTable {
public:
    // Throws for a missing file, a file that is not a database and a table
    // without the columns of `fields`; the file is left as it is.
    StoredTable(const QString& fileName, QString tableName, const FieldSet& fields);

    // Every row in id order: the id, then the text of `textField` (-1: none).
    SqliteStatement selectIds(int textField) const;
    // The stored values of one row into `values` (one per field, calculated
    // ones left as they are); false when no row has that id.
    bool readRow(qint64 id, QList<QVariant>& values);
    // One column of the rows whose id is at least ?1, in id order: id, value.
    std::unique_ptr<SqliteStatement> selectColumnFrom(int field) const;

    // Each write is one committed transaction; an update or delete that finds
    // no row with its id is refused and rolled back.
    qint64 insertRow(const QList<QVariant>& values);
    void updateRow(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed);
    void deleteRow(qint64 id);

    // "<action> '<file>': <cause>": the message a failed read or write shows.
    DatabaseError failure(const QString& action, const DatabaseError& cause) const;

private:
    QString column(int field) const;
    QString idColumn() const;
    // The work in one transaction; a failure says what `action` was refused.
    void inTransaction(const QString& action, const std::function<void()>& work);
    void runOnOneRow(SqliteStatement& statement);

    SqliteConnection m_connection;
    QString m_tableName;
    QList<FieldDef> m_fields;
    int m_idField = -1;
    std::unique_ptr<SqliteStatement> m_selectRow;
};

} // namespace data
