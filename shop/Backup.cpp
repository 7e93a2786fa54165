#include "Backup.h"

#include "DatabaseError.h"
#include "ServerChoice.h"
#include "ServerSnapshot.h"
#include "SqliteBackup.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace customer::Backup {

using data::DatabaseError;

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");
// A copy still being written; never taken for a finished one.
const QString partSuffix = QStringLiteral(".yarim");

QDir tablesDir(const QString& folder)
{
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder);
}

QDir backupDir(const QString& folder)
{
    return tablesDir(folder).filePath(FolderName);
}

[[noreturn]] void fail(const QString& reason)
{
    throw DatabaseError(QStringLiteral("Günlük yedek alınamadı: %1").arg(reason));
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QStringList tableFiles(const QString& folder)
{
    const QDir tables = tablesDir(folder);
    return {tables.filePath(Store::VeriFile), tables.filePath(Store::AyarFile)};
}

// What the tables take where they are kept: the files, or on a server its
// own count of its tables' rows, indexes and large values (a fair estimate of
// the snapshot's files, which hold the same rows).
qint64 tablesSize(const QString& folder, const QString& password)
{
    if (const std::optional<QString> server = ServerChoice::serverAddress(folder)) {
        try {
            return ServerSnapshot::estimatedSize(*server, password);
        } catch (const DatabaseError& e) {
            fail(e.message());
        }
    }
    qint64 size = 0;
    for (const QString& source : tableFiles(folder))
        size += QFileInfo(source).size();
    return size;
}

void requireRoom(const QDir& yedek, qint64 size)
{
    const qint64 available = QStorageInfo(yedek.path()).bytesAvailable();
    if (available >= 0 && available < 2 * size)
        fail(QStringLiteral("'%1' klasörünün bulunduğu diskte yeterli boş yer yok (%2 MB gerekli, %3 MB boş)")
                 .arg(shown(yedek.path()))
                 .arg(2 * size / (1024 * 1024) + 1)
                 .arg(available / (1024 * 1024)));
}

// A copy made in write-ahead-log mode could not be read where its log
// cannot be created (a CD, a read-only share): the copy is switched back.
void useRollbackJournal(const QString& copy)
{
    const data::SqliteConnection connection(copy, data::SqliteConnection::Mode::ReadWrite);
    data::SqliteStatement::exec(connection.handle(), QStringLiteral("PRAGMA journal_mode=DELETE"));
}

// Every name a copy of ours may hold: the tables, what SQLite leaves beside
// them when interrupted, and the marker.
QStringList ownNames()
{
    return Store::tableFileNames() << MarkerName;
}

// A real folder (not a link) with the marker inside and nothing but what a
// copy holds: one the user has put a file into is the user's now.
bool isOwnCopy(const QFileInfo& entry)
{
    if (!entry.isDir() || entry.isSymLink())
        return false;
    const QStringList names =
        QDir(entry.filePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList own = ownNames();
    return names.contains(MarkerName)
           && std::all_of(names.cbegin(), names.cend(), [&](const QString& name) { return own.contains(name); });
}

// Removes a copy of ours, by the names a copy holds: never recursively.
void removeOwnCopy(const QString& path)
{
    const QDir copy(path);
    for (const QString& name : ownNames())
        QFile::remove(copy.filePath(name));
    QDir().rmdir(path);
}

QDate dayNamed(const QString& name)
{
    return QDate::fromString(name, dayFormat);
}

// What interrupted runs left, of any day.
void removeOwnLeftovers(const QDir& yedek)
{
    for (const QFileInfo& entry :
         yedek.entryInfoList({u'*' + partSuffix}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        if (isOwnCopy(entry))
            removeOwnCopy(entry.filePath());
}

// Beyond the newest seven of ours up to `today`; a date after today is not
// one of ours (the clock was set back, or a folder has a date-like name).
void removeOldCopies(const QString& folder, const QDate& today)
{
    QStringList days = copiedDays(folder);
    days.removeIf([&](const QString& day) { return dayNamed(day) > today; });
    const QDir yedek = backupDir(folder);
    for (qsizetype i = 0; i < days.size() - KeptCopies; ++i)
        removeOwnCopy(yedek.filePath(days.at(i)));
}

void makeSideFolder(const QDir& part, const QDir& yedek)
{
    if (!QDir().mkdir(part.path()))
        fail(QStringLiteral("'%1' klasörüne yazılamıyor").arg(shown(yedek.path())));
    QFile marker(part.filePath(MarkerName));
    if (!marker.open(QIODevice::WriteOnly)
        || marker.write("BriloPro'nun günlük yedeği. Eskiyince BriloPro bu klasörü siler.\n") < 0 || !marker.flush()) {
        const QString reason = marker.errorString();
        marker.remove();
        QDir().rmdir(part.path());
        fail(QStringLiteral("'%1' klasörüne yazılamıyor: %2").arg(shown(yedek.path()), reason));
    }
}

bool snapshotServer(const QString& address, const QString& password, const QString& into, std::stop_token stop)
{
    try {
        return ServerSnapshot::write(address, password, into, stop);
    } catch (const DatabaseError& e) {
        fail(QStringLiteral("sunucudaki tablolar kopyalanamadı: %1").arg(e.message()));
    }
}

} // namespace

QString copyFolder(const QString& folder, const QDate& day)
{
    return backupDir(folder).filePath(day.toString(dayFormat));
}

QStringList copiedDays(const QString& folder)
{
    QStringList days;
    for (const QFileInfo& entry : backupDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (dayNamed(entry.fileName()).isValid() && isOwnCopy(entry))
            days << entry.fileName();
    return days;
}

bool copyTables(const QString& folder, const QString& into, std::stop_token stop, const QString& password)
{
    if (const std::optional<QString> server = ServerChoice::serverAddress(folder))
        return snapshotServer(*server, password, into, stop);
    for (const QString& source : tableFiles(folder)) {
        const QString name = QFileInfo(source).fileName();
        const QString copy = QDir(into).filePath(name);
        try {
            {
                data::SqliteBackup backup(source, copy);
                while (!backup.step())
                    if (stop.stop_requested())
                        return false;
            }
            useRollbackJournal(copy);
        } catch (const DatabaseError& e) {
            fail(QStringLiteral("'%1' kopyalanamadı: %2").arg(name, Store::readFailure(source, e.message())));
        }
    }
    return true;
}

Outcome takeDaily(const QString& folder, const QDate& today, std::stop_token stop, const QString& password)
{
    const QFileInfo target(copyFolder(folder, today));
    if (isOwnCopy(target))
        return Outcome::AlreadyTaken;
    if (target.exists() || target.isSymLink())
        fail(QStringLiteral("'%1' BriloPro'nun yaptığı bir yedek değil; dokunulmadı").arg(shown(target.filePath())));
    const QDir yedek = backupDir(folder);
    if (!QDir().mkpath(yedek.path()))
        fail(QStringLiteral("'%1' klasörü oluşturulamadı").arg(shown(yedek.path())));
    requireRoom(yedek, tablesSize(folder, password));
    // Pruning never reaches through a link: what Yedek points to is not ours to clear.
    const bool yedekIsLink = QFileInfo(yedek.path()).isSymLink();
    if (!yedekIsLink)
        removeOwnLeftovers(yedek);

    const QDir part(target.filePath() + partSuffix);
    makeSideFolder(part, yedek);
    try {
        if (!copyTables(folder, part.path(), stop, password)) {
            removeOwnCopy(part.path());
            return Outcome::Stopped;
        }
    } catch (const DatabaseError&) {
        removeOwnCopy(part.path());
        throw;
    }
    if (!QDir().rename(part.path(), target.filePath())) {
        removeOwnCopy(part.path());
        fail(QStringLiteral("'%1' klasörüne yazılamıyor").arg(shown(yedek.path())));
    }
    if (!yedekIsLink)
        removeOldCopies(folder, today);
    return Outcome::Taken;
}

} // namespace customer::Backup
