#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace customer {

// The daily copies of Veri.db and Ayar.db: one folder per calendar day,
// Yedek/yyyy-MM-dd/ beside the tables, holding the two files under their own
// names, so that restoring is copying them back (for tables on a server, a
// snapshot BriloPro opens on its own if the server is lost). Each copy carries a marker
// file that says the program made it: only such folders are ever pruned,
// the newest seven of them kept.
namespace Backup {

inline const QString FolderName = QStringLiteral("Yedek");
inline const QString MarkerName = QStringLiteral(".brilopro-yedek");
constexpr int KeptCopies = 7;

enum class Outcome { Taken, AlreadyTaken, Stopped };

// Where the copy of `day` lives for the tables in `folder` (empty: the working directory).
QString copyFolder(const QString& folder, const QDate& day);

// The days that have a finished copy made by the program, oldest first:
// real folders (not links) named after a valid date, holding the marker.
QStringList copiedDays(const QString& folder);

// Writes both tables of `folder` into the existing folder `into` as one
// consistent read each, in rollback-journal mode, so that a copy opens even
// from read-only media; a folder whose tables are on a server gets a snapshot
// of the server's tables in the same two files (ServerSnapshot). False when
// stopped on the way. `password`: the server's, when it was typed at start-up.
bool copyTables(const QString& folder, const QString& into, std::stop_token stop = {}, const QString& password = {});

// Takes the copy of `today` unless it exists. The two files are written into
// a side folder (`.yarim`) that is renamed into place only once both are
// complete. Afterwards the program's own side folders of any day are
// removed, and its own copies beyond the newest seven up to `today`: never
// the one just made, nothing dated after today, nothing it did not make,
// nothing behind a link (when Yedek itself is a link, nothing is pruned).
// When the copy cannot be written (no room for twice the tables' size, a
// folder that cannot be created or written, a failing disk) it throws
// DatabaseError with one message for the user, in Turkish with the engine's
// words after it, and leaves no side folder behind; so does a stop.
Outcome takeDaily(const QString& folder, const QDate& today, std::stop_token stop = {}, const QString& password = {});

} // namespace Backup
} // namespace customer
