/*
 * Opens one SQLite file in the mode asked for and owns the raw handle until destruction.
 * Statements borrow it through handle(), so they must be destroyed before the connection. Writes
 * run through inTransaction() are kept or undone together; checkColumns() compares a table with a
 * list of field definitions and throws at the first mismatch.
 */
#include "SqliteConnection.h"

#include "DatabaseError.h"
#include "DeclaredColumn.h"
#include "SqliteStatement.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <sqlite3.h>

namespace data {

SqliteConnection::SqliteConnection(const QString& fileName, Mode mode) : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    if (mode != Mode::CreateNew && !info.isFile())
        throw DatabaseError(QStringLiteral("Cannot open '%1': the file does not exist").arg(fileName));
    // SQLITE_OPEN_CREATE opens an existing file as readily as it makes a new one, so this test is
    // what turns one down.
    if (mode == Mode::CreateNew && info.exists())
        throw DatabaseError(QStringLiteral("'%1' already exists").arg(fileName));
    const int flags = mode == Mode::ReadOnly    ? SQLITE_OPEN_READONLY
                      : mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE
                                                : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // NOMUTEX drops the engine's own locking of the connection, so two threads must not use it at
    // the same time.
    const int rc =
        sqlite3_open_v2(QFile::encodeName(fileName).constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle. The message is copied out before the close,
        // which has to happen here because the destructor does not run when the constructor
        // throws.
        const QString reason = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        throw DatabaseError(QStringLiteral("Cannot open '%1': %2").arg(fileName, reason));
    }
    // A writer commits within a moment, so a connection that finds the file
    // busy waits for it, up to a second, before it gives up.
    sqlite3_busy_timeout(m_db, 1000);
}

SqliteConnection::~SqliteConnection()
{
    sqlite3_close(m_db);
}

sqlite3* SqliteConnection::handle() const
{
    return m_db;
}
const QString& SqliteConnection::fileName() const
{
    return m_fileName;
}

void SqliteConnection::inTransaction(const std::function<void()>& work)
{
    // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not
    // halfway through `work`. SQLite does not nest BEGIN: `work` must not call inTransaction() on
    // this connection.
    SqliteStatement::exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        SqliteStatement::exec(m_db, QStringLiteral("COMMIT"));
    } catch (...) {
        // Nothing to report when the engine already rolled back by itself.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void SqliteConnection::checkColumns(sqlite3* db, const QString& tableName, const QList<FieldDef>& fields)
{
    SqliteStatement info(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(tableName));
    QList<DeclaredColumn> found;
    while (info.step())
        found.append({QString::fromUtf8(info.text(1)), QString::fromUtf8(info.text(2)), info.id(5)});
    QList<FieldDef> expected;
    for (const FieldDef& f : fields)
        if (f.isStored())
            expected << f;
    if (found.isEmpty())
        throw DatabaseError(QStringLiteral("the table '%1' is missing").arg(tableName));
    const auto sameName = [](const DeclaredColumn& column, const FieldDef& f) { return column.name == f.name; };
    // Given both ends, std::equal also fails on a differing number of columns, so expected[c]
    // below stays in range.
    if (!std::equal(found.cbegin(), found.cend(), expected.cbegin(), expected.cend(), sameName))
        throw DatabaseError(QStringLiteral("the table '%1' does not have the expected columns").arg(tableName));
    // table_info numbers key columns from 1 and gives 0 to the rest: a key over two columns counts
    // 2 here.
    const qsizetype keyColumns = std::count_if(found.cbegin(), found.cend(),
                                               [](const DeclaredColumn& column) { return column.keyPosition > 0; });
    for (qsizetype c = 0; c < found.size(); ++c) {
        if (expected[c].kind == FieldKind::AutoInc && !found[c].isRowKey(keyColumns))
            throw DatabaseError(QStringLiteral("the column '%1' of the table '%2' is not its integer primary key")
                                    .arg(found[c].name, tableName));
        if (!found[c].holds(expected[c].kind))
            throw DatabaseError(QStringLiteral("the column '%1' of the table '%2' is not of the expected kind")
                                    .arg(found[c].name, tableName));
    }
}

} // namespace data
