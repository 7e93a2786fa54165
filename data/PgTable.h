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
// other columns. A table with an id field also has a stamp, `kimlik`, after
// its columns: set when a row is inserted and kept by a trigger through every
// update, it tells a row from another stored later under the same id. Each
// write is one committed transaction; an update or delete locks its row
// (SELECT ... FOR UPDATE) before comparing and writing, and every write
// reads back what the server stored.
class PgTable final : public TableStore {
public:
    // Throws for a server that cannot be reached or refuses the login, and
    // for a table that is missing or does not have the columns of `fields`;
    // nothing is written, except that a table set up before rows had their
    // stamp is given it (see notice()). `password`: as PgConnection takes it.
    PgTable(const QString& address, const QString& tableName, const FieldSet& fields, const QString& password);

    // The statements that make such a table, for the setup program, with the
    // trigger that tells listening counters of every committed change: a
    // notice on the channel of the table's name, "I <id>", "U <id>" or
    // "D <id>" (an update that changes an id names both); and the stamp
    // with its trigger for a table with an id field.
    static QString createStatement(const QString& tableName, const QList<FieldDef>& fields);
    // The trigger's name on the server.
    static QString triggerName(const QString& tableName);
    // The stamp's column.
    static const QString StampColumn;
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

    qint64 insertRow(QList<QVariant>& values) override;

    std::unique_ptr<ChangeWatch> watch(int textField, RowIndex& rows, std::function<void()> changed) override;

    QString notice() const override { return m_notice; }
    DatabaseError failure(const QString& action, const DatabaseError& cause) const override;

protected:
    void inWriteTransaction(const QString& action, const std::function<void()>& work) override;
    bool readLocked(qint64 id, QList<QVariant>& values) override;
    bool stillStored(qint64 id) override;
    bool writeFields(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed,
                     QList<QVariant>& row) override;
    bool removeRow(qint64 id) override;

private:
    // False when the table has every column but the stamp.
    bool checkColumns();
    void addStamp();
    void checkTriggers();
    QString triggerFault(const QString& name);
    // After a write of ours: its notice came back, or the trigger is lost.
    void checkOwnNotice(quint64 ownNoticesBefore);
    bool hasStamp() const { return m_idField >= 0; }
    QString column(int field) const;
    QString idColumn() const;
    QString listSelect(int textField) const;
    // The row's stored columns, then its stamp; `lock`: a clause after the
    // SELECT (FOR UPDATE), or empty.
    PgResult selectRow(qint64 id, const QString& lock);
    QStringList storedColumns() const;
    // The stored values of the result's current row, in the order of storedColumns().
    void takeStoredValues(const PgResult& row, QList<QVariant>& values) const;
    // The stamp of the row whose values were handed out last under `id`,
    // from column `column` of the result's current row; and whether the row
    // there now is that row (true when no row of that id was handed out).
    void holdStamp(qint64 id, const PgResult& row, int column);
    bool sameStamp(qint64 id, const PgResult& row, int column) const;
    // What a write returns: the stored columns but pictures, the id, the stamp.
    QStringList returnedColumns() const;
    int returnedCount() const;
    QString returning() const;
    void takeReturned(const PgResult& row, QList<QVariant>& values);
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
    QString m_notice;
    bool m_wroteRow = false; // in the write transaction running
    qint64 m_heldId = -1;
    QByteArray m_heldStamp;
};

} // namespace data
