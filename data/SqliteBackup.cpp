#include "SqliteBackup.h"

#include "DatabaseError.h"
#include "SqliteStatement.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace data {

namespace {

// 4 MB of 4 KB pages: short enough to look for a request to stop often,
// long enough that the steps cost nothing of their own.
constexpr int stepPages = 1024;

} // namespace

SqliteBackup::SqliteBackup(const QString& source, const QString& target)
    : m_source(source, SqliteConnection::Mode::ReadOnly)
    , m_target(target, SqliteConnection::Mode::CreateNew)
{
    // The read transaction that pins the snapshot for every step.
    SqliteStatement::exec(m_source.handle(), QStringLiteral("BEGIN"));
    SqliteStatement::exec(m_source.handle(), QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    m_backup = sqlite3_backup_init(m_target.handle(), "main", m_source.handle(), "main");
    if (!m_backup)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_target.handle())));
}

SqliteBackup::~SqliteBackup()
{
    sqlite3_backup_finish(m_backup);
    sqlite3_exec(m_source.handle(), "COMMIT", nullptr, nullptr, nullptr);
}

bool SqliteBackup::step()
{
    const int rc = sqlite3_backup_step(m_backup, stepPages);
    switch (rc) {
    case SQLITE_OK: return false;
    case SQLITE_DONE: return true;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // The target is new and ours alone, so this is a passing lock on
        // the source: try again in a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
    default: throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)));
    }
}

} // namespace data
