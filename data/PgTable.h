#pragma once

#include "FieldSet.h"
#include "PgConnection.h"
#include "PgResult.h"
#include "TableStore.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace data {

// One table on a PostgreSQL server, on a connection of its own. Its name and
// its columns are those of the field set in lower case, each of a kind that
// holds every value as the table layer writes it; rows are named by the
// identity column, which a table without an id field has as `id` before its
// other columns. Each write is one committed transaction; an update or delete
// locks its row (SELECT ... FOR UPDATE) before comparing and writing.
class PgTable final : public TableStore {
public:
    // Throws for a server that cannot be reached or refuses the login, and
    // for a table that is missing or does not have the columns of `fields`;
    // nothing is written. `password`: as PgConnection takes it.
    PgTable(const QString& address, const QString& tableName, const FieldSet& fields, const QString& password);

    // The statements that make such a table, for the setup program, with the
    // trigger that tells listening counters of every committed change: a
    // notice on the channel of the table's name, "I <id>", "U <id>" or
    // "D <id>" (an update that changes an id names both).
    static QString createStatement(const QString& tableName, const QList<FieldDef>& fields);
    // The trigger's name on the server.
    static QString triggerName(const QString& tableName);
    // The table's name and its columns' names as they are on the server.
    static QString serverName(const QString& name);
    static QStringList columnNames(const QList<FieldDef>& fields);

    std::unique_ptr<RowReader> selectIds(int textField, int limit) override;
    std::unique_ptr<RowReader> selectLastIds(int textField, int limit) override;
    ListRead listReadApart(int textField) const override;
    bool readRow(qint64 id, QList<QVariant>& values) override;
    // Reads the rows around the one shown in one statement, and serves the
    // next moves among them without a round trip to the server, as long as
    // no change to the table was announced (checked on every read) or
    // written here. A row with a large picture is read on its own.
    bool readShown(const RowIndex& rows, int position, QList<QVariant>& values) override;
    RowReader& selectColumn(int field, qint64 firstId, qint64 lastId) override;

    qint64 insertRow(const QList<QVariant>& values) override;

    std::unique_ptr<ChangeWatch> watch(int textField, RowIndex& rows, std::function<void()> changed) override;

    DatabaseError failure(const QString& action, const DatabaseError& cause) const override;

protected:
    void inWriteTransaction(const QString& action, const std::function<void()>& work) override;
    bool readLocked(qint64 id, QList<QVariant>& values) override;
    void writeFields(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed) override;
    bool removeRow(qint64 id) override;

private:
    void checkColumns();
    void checkTrigger();
    QString column(int field) const;
    QString idColumn() const;
    QString listSelect(int textField) const;
    // `lock`: a clause after the SELECT (FOR UPDATE), or empty.
    bool readRow(qint64 id, QList<QVariant>& values, const QString& lock);
    QStringList storedColumns() const;
    // The stored values of the result's current row, in the order of storedColumns().
    void takeStoredValues(const PgResult& row, QList<QVariant>& values) const;
    void readNear(const RowIndex& rows, int position);
    void forgetNearRows();
    QString nearRowsStatement() const;

    PgConnection m_connection;
    QString m_password; // for a connection of its own beside this one
    QString m_tableName;
    QList<FieldDef> m_fields;
    int m_idField = -1;
    QString m_nearRowsStatement;
    PgResult m_columnRows;
    // The rows read around the last one shown, as the server sent them: a
    // row's values are made only when it is shown, as most of the block
    // never is. By id, the place of each in the result; and the connection's
    // count of notices when they were read.
    PgResult m_nearRows;
    QHash<qint64, int> m_nearRowAt;
    quint64 m_nearRowsNotices = 0;
};

} // namespace data
