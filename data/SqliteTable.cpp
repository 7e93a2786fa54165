/*
 * Stores and reads the rows of one SQLite table, building its SQL from the field list. The
 * constructor checks the columns and sets up the journal before anything else runs. Reads and
 * writes share one connection; only the functions made by listReadApart() open their own. The
 * statements for a row and for a column range are prepared at first use and kept, while writes
 * prepare theirs each time. Fields are addressed by their index in m_fields, which differs from
 * the column position as soon as a field is not stored.
 */
#include "SqliteTable.h"

#include "RowIndex.h"
#include "SqliteChangeWatch.h"

#include <QStringList>

#include <sqlite3.h>

namespace data {

namespace {

QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

// Write-ahead log: a reader beside the program (the daily backup, the
// export) keeps its snapshot without holding a post back. SQLite keeps the
// old journal, without a word, where processes cannot share memory beside
// the file; false then.
bool switchToWriteAheadLog(sqlite3* db)
{
    SqliteStatement mode(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    return mode.step() && qstrcmp(mode.text(0), "wal") == 0;
}

} // namespace

SqliteTable::SqliteTable(const QString& fileName, QString tableName, const FieldSet& fields)
    : m_connection(fileName, SqliteConnection::Mode::ReadWrite)
    , m_tableName(std::move(tableName))
    , m_fields(fields.all())
    , m_idField(fields.idField())
{
    bool writeAheadLog = false;
    try {
        // Checked before the switch, because WAL mode is written into the file and outlasts the
        // connection: a file with the wrong columns is turned down with its journal mode
        // unchanged.
        SqliteConnection::checkColumns(m_connection.handle(), m_tableName, m_fields);
        writeAheadLog = switchToWriteAheadLog(m_connection.handle());
        // A save is on disk when its commit returns, power cut or not: FULL
        // syncs the log at every commit; EXTRA also syncs the folder where a
        // journal file comes and goes (a rollback journal left behind by a
        // power cut would undo the save).
        SqliteStatement::exec(m_connection.handle(), QStringLiteral("PRAGMA synchronous=EXTRA"));
    } catch (const DatabaseError& e) {
        throw failure(QStringLiteral("Cannot open"), e);
    }
    // Stands outside the try, so this message, which names the file itself, does not get the
    // "Cannot open" prefix as well.
    if (!writeAheadLog)
        throw DatabaseError(
            QStringLiteral("'%1' bu klasörde açılamıyor: burada (örneğin bir ağ paylaşımında) yazma günlüğü (WAL) "
                           "kullanılamıyor ve bir yedek ya da dışa aktarma sürerken her kayıt beklerdi. Tabloları "
                           "birden çok bilgisayardan kullanmak için sunucu kipini kullanın.")
                .arg(m_connection.fileName()));
}

QString SqliteTable::column(int field) const
{
    return quoted(m_fields[field].name);
}

QString SqliteTable::idColumn() const
{
    // Without an id field the rows are addressed by SQLite's built-in rowid.
    return m_idField >= 0 ? column(m_idField) : QStringLiteral("rowid");
}

DatabaseError SqliteTable::failure(const QString& action, const DatabaseError& cause) const
{
    return DatabaseError(QStringLiteral("%1 '%2': %3").arg(action, m_connection.fileName(), cause.message()));
}

// A negative `textField` means no text: only the id column is selected.
QString SqliteTable::listSelect(int textField) const
{
    const QString columns = textField < 0 ? idColumn() : idColumn() + u',' + column(textField);
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns, quoted(m_tableName), idColumn());
}

std::unique_ptr<RowReader> SqliteTable::selectIds(int textField, int limit)
{
    // A limit of 0 or less means every row.
    const QString rows = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
    return std::make_unique<SqliteStatement>(m_connection.handle(), listSelect(textField) + rows);
}

std::unique_ptr<RowReader> SqliteTable::selectLastIds(int textField, int limit)
{
    return std::make_unique<SqliteStatement>(m_connection.handle(),
                                             lastRowsOf(listSelect(textField), idColumn(), limit));
}

// SQLite keeps the locks of every connection of the process to one file
// together, and holds back the closing of this one's descriptor while the
// table's connection has a lock on the file, so closing it takes no lock away.
SqliteTable::ListRead SqliteTable::listReadApart(int textField) const
{
    // The lambda captures copies of the name and the SQL and not `this`, so it can run on another
    // thread without touching the table's connection.
    return [fileName = m_connection.fileName(), select = listSelect(textField)](RowIndex& into,
                                                                                const std::atomic<bool>& stopping) {
        // Declared before the statement so that it is destroyed after it; a connection cannot
        // close while a statement is open.
        const SqliteConnection reader(fileName, SqliteConnection::Mode::ReadOnly);
        SqliteStatement rows(reader.handle(), select);
        into.load(rows, &stopping);
    };
}

std::unique_ptr<ChangeWatch> SqliteTable::watch(int textField, RowIndex& rows, std::function<void()> changed)
{
    // Digests have to be kept before the watch exists, since it compares the file with them.
    rows.keepDigests();
    // The watch reads the text from column 1, so a literal NULL fills that place when there is no
    // text field. It also keeps a statement on this connection and a reference to `rows`: both
    // must outlive it.
    const QString text = textField < 0 ? QStringLiteral("NULL") : column(textField);
    return std::make_unique<SqliteChangeWatch>(
        m_connection.handle(), m_connection.fileName(),
        QStringLiteral("SELECT %1,%2 FROM %3 ORDER BY %1").arg(idColumn(), text, quoted(m_tableName)), rows,
        std::move(changed));
}

// Fills the entries of stored fields and leaves the others alone; `values` must already have one
// entry per field. When the id is not found nothing is written and the result is false.
bool SqliteTable::readRow(qint64 id, QList<QVariant>& values)
{
    if (!m_selectRow) {
        QStringList columns;
        for (int f = 0; f < m_fields.size(); ++f)
            if (m_fields[f].isStored())
                columns << column(f);
        m_selectRow = std::make_unique<SqliteStatement>(
            m_connection.handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE %3=?1").arg(columns.join(u','), quoted(m_tableName), idColumn()));
    }
    try {
        m_selectRow->reset();
        m_selectRow->bindId(1, id);
        const bool found = m_selectRow->step();
        if (found) {
            // Counts selected columns apart from fields: if field 1 of 0, 1, 2 is not stored,
            // column 0 goes to values[0] and column 1 to values[2].
            int column = 0;
            for (int f = 0; f < m_fields.size(); ++f)
                if (m_fields[f].isStored())
                    values[f] = m_selectRow->value(column++, m_fields[f].kind);
        }
        // Ends the read at once; a statement left on its row would keep its snapshot of the file
        // open.
        m_selectRow->reset();
        return found;
    } catch (const DatabaseError&) {
        // A statement that failed is prepared afresh for the next read.
        m_selectRow.reset();
        throw;
    }
}

// Both ends of the id range are included. The caller steps the result, which is the kept statement
// itself: the next call for the same field resets it, so two reads of one field cannot overlap.
RowReader& SqliteTable::selectColumn(int field, qint64 firstId, qint64 lastId)
{
    std::unique_ptr<SqliteStatement>& select = m_selectColumns[field];
    if (!select)
        select = std::make_unique<SqliteStatement>(
            m_connection.handle(), QStringLiteral("SELECT %1,%2 FROM %3 WHERE %1 BETWEEN ?1 AND ?2 ORDER BY %1")
                                       .arg(idColumn(), column(field), quoted(m_tableName)));
    select->reset();
    select->bindId(1, firstId);
    select->bindId(2, lastId);
    return *select;
}

// Puts the action and file name before the engine's message, as in "Cannot save to 'file':
// reason". Exceptions other than DatabaseError pass through as they are.
void SqliteTable::inWriteTransaction(const QString& action, const std::function<void()>& work)
{
    try {
        m_connection.inTransaction(work);
    } catch (const DatabaseError& e) {
        throw failure(action, e);
    }
}

qint64 SqliteTable::insertRow(QList<QVariant>& values)
{
    QStringList columns, parameters;
    QList<int> bound;
    for (int f = 0; f < m_fields.size(); ++f) {
        // The id is left out so that the engine assigns it.
        if (!m_fields[f].isStored() || f == m_idField)
            continue;
        columns << column(f);
        parameters << QStringLiteral("?%1").arg(bound.size() + 1);
        // bound[i] is the field behind parameter i+1. With the id at 0 and field 2 not stored,
        // fields 1 and 3 become ?1 and ?2, and bound holds 1, 3.
        bound << f;
    }
    qint64 id = -1;
    inWriteTransaction(QStringLiteral("Cannot save to"), [&] {
        SqliteStatement insert(m_connection.handle(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(quoted(m_tableName), columns.join(u','), parameters.join(u',')));
        for (int i = 0; i < bound.size(); ++i)
            insert.bind(i + 1, values[bound[i]], m_fields[bound[i]].kind);
        insert.run();
        // After a skipped insert sqlite3_last_insert_rowid would still give the id of an earlier
        // one, so it is asked only when a row was really added.
        if (sqlite3_changes64(m_connection.handle()) == 1)
            id = sqlite3_last_insert_rowid(m_connection.handle());
    });
    if (id < 0) // a trigger of the file's skipped it
        throw WriteRefused::save(WriteRefused::Reason::Skipped);
    return id;
}

bool SqliteTable::stillStored(qint64 id)
{
    // readRow() assigns by field index, so even this throwaway row needs its full size.
    QList<QVariant> row(m_fields.size());
    return readRow(id, row);
}

// At least one field must be marked in `changed`, or the SET list is empty and the engine rejects
// the SQL. Starts no transaction of its own.
bool SqliteTable::writeFields(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed,
                              QList<QVariant>&)
{
    QStringList assignments;
    QList<int> bound;
    for (int f = 0; f < m_fields.size(); ++f) {
        if (!changed[size_t(f)])
            continue;
        assignments << QStringLiteral("%1=?%2").arg(column(f)).arg(bound.size() + 1);
        bound << f;
    }
    // The id takes the number after the last field: with two changed fields they are ?1 and ?2,
    // and the id is ?3.
    SqliteStatement update(m_connection.handle(), QStringLiteral("UPDATE %1 SET %2 WHERE %3=?%4")
                                                      .arg(quoted(m_tableName), assignments.join(u','), idColumn())
                                                      .arg(bound.size() + 1));
    for (int i = 0; i < bound.size(); ++i)
        update.bind(i + 1, values[bound[i]], m_fields[bound[i]].kind);
    update.bindId(int(bound.size()) + 1, id);
    update.run();
    // Counts the rows this UPDATE wrote itself, not those its triggers wrote. An unchanged value
    // still counts, so false means the row is gone or a trigger skipped it; stillStored() tells
    // which.
    return sqlite3_changes64(m_connection.handle()) == 1;
}

bool SqliteTable::removeRow(qint64 id)
{
    SqliteStatement remove(m_connection.handle(),
                           QStringLiteral("DELETE FROM %1 WHERE %2=?1").arg(quoted(m_tableName), idColumn()));
    remove.bindId(1, id);
    remove.run();
    // False when no row had this id or a trigger skipped the delete; rows removed by triggers or
    // cascades are not counted.
    return sqlite3_changes64(m_connection.handle()) == 1;
}

} // namespace data
