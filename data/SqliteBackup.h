#pragma once

#include "SqliteConnection.h"

#include <QString>

struct sqlite3_backup;

namespace data {

// Copies an SQLite file page by page into a new file, in steps, as one
// consistent read of the source: every row committed before the copy began
// is in it, nothing committed later is. The source is opened read-only and
// never written; in write-ahead-log mode its writers carry on meanwhile.
// Every failure throws DatabaseError carrying the engine's message.
class SqliteBackup {
public:
    // Takes the snapshot of `source` and creates `target` (which must not exist).
    SqliteBackup(const QString& source, const QString& target);
    ~SqliteBackup();
    SqliteBackup(const SqliteBackup&) = delete;
    SqliteBackup& operator=(const SqliteBackup&) = delete;

    // Copies the next pages; true once the whole file is written and synced.
    bool step();

private:
    SqliteConnection m_source;
    SqliteConnection m_target;
    sqlite3_backup* m_backup = nullptr;
};

} // namespace data
