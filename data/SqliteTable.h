#pragma once

#include "FieldSet.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TableStore.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace data {

// One table of an existing SQLite file, opened read-write: the check of its
// columns, the statements that read and write its rows by id, and the
// transactions that make every write durable when it returns. Rows are named
// by the auto-increment column, or by SQLite's own rowid without one.
class SqliteTable final : public TableStore {
public:
    // Throws for a missing file, a file that is not a database and a table
    // without the columns of `fields`; the file is left as it is.
    SqliteTable(const QString& fileName, QString tableName, const FieldSet& fields);

    std::unique_ptr<RowReader> selectIds(int textField, int limit) override;
    std::unique_ptr<RowReader> selectLastIds(int textField, int limit) override;
    ListRead listReadApart(int textField) const override;
    bool readRow(qint64 id, QList<QVariant>& values) override;
    RowReader& selectColumn(int field, qint64 firstId, qint64 lastId) override;

    qint64 insertRow(QList<QVariant>& values) override;

    std::unique_ptr<ChangeWatch> watch(int textField, RowIndex& rows, std::function<void()> changed) override;

    DatabaseError failure(const QString& action, const DatabaseError& cause) const override;

protected:
    // BEGIN IMMEDIATE: the file's write lock is held from the start, so a row
    // read in the transaction cannot change before the commit.
    void inWriteTransaction(const QString& action, const std::function<void()>& work) override;
    bool readLocked(qint64 id, QList<QVariant>& values) override { return readRow(id, values); }
    bool stillStored(qint64 id) override;
    bool writeFields(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed,
                     QList<QVariant>& row) override;
    bool removeRow(qint64 id) override;

private:
    QString column(int field) const;
    QString idColumn() const;
    QString listSelect(int textField) const;

    SqliteConnection m_connection;
    QString m_tableName;
    QList<FieldDef> m_fields;
    int m_idField = -1;
    std::unique_ptr<SqliteStatement> m_selectRow;
    std::map<int, std::unique_ptr<SqliteStatement>> m_selectColumns; // by field
};

} // namespace data
