#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace customer {

// The daily copies of Veri.db and Ayar.db: one folder per calendar day,
// Yedek/yyyy-MM-dd/ beside the tables, holding the two files under their own
// names, so that restoring is copying them back. The newest seven are kept.
namespace Backup {

inline const QString FolderName = QStringLiteral("Yedek");
constexpr int KeptCopies = 7;

enum class Outcome { Taken, AlreadyTaken, Stopped };

// Where the copy of `day` lives for the tables in `folder` (empty: the working directory).
QString copyFolder(const QString& folder, const QDate& day);

// The days that have a finished copy, oldest first.
QStringList copiedDays(const QString& folder);

// Takes the copy of `today` unless it exists. The two files are written into
// a side folder that is renamed into place only once both are complete, and
// the copies beyond the newest seven are removed afterwards. When the copy
// cannot be written (no room for twice the tables' size, a folder that
// cannot be created or written, a failing disk) it throws DatabaseError with
// one message for the user and leaves no side folder behind; so does a stop.
Outcome takeDaily(const QString& folder, const QDate& today, std::stop_token stop = {});

} // namespace Backup
} // namespace customer
