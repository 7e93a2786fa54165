#include "Backup.h"

#include "DatabaseError.h"
#include "SqliteBackup.h"
#include "Store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

namespace customer::Backup {

using data::DatabaseError;

namespace {

const QString dayFormat = QStringLiteral("yyyy-MM-dd");
// A copy still being written; never taken for a finished one.
const QString partSuffix = QStringLiteral(".yarim");

QDir backupDir(const QString& folder)
{
    return QDir(folder.isEmpty() ? QDir::currentPath() : folder).filePath(FolderName);
}

[[noreturn]] void fail(const QString& reason)
{
    throw DatabaseError(QStringLiteral("Günlük yedek alınamadı: %1").arg(reason));
}

QStringList tableFiles(const QString& folder)
{
    const QDir tables(folder.isEmpty() ? QDir::currentPath() : folder);
    return {tables.filePath(Store::VeriFile), tables.filePath(Store::AyarFile)};
}

void requireRoom(const QDir& yedek, const QStringList& sources)
{
    qint64 size = 0;
    for (const QString& source : sources)
        size += QFileInfo(source).size();
    const qint64 available = QStorageInfo(yedek.path()).bytesAvailable();
    if (available >= 0 && available < 2 * size)
        fail(QStringLiteral("'%1' klasörünün bulunduğu diskte yeterli boş yer yok (%2 MB gerekli, %3 MB boş)")
                 .arg(QDir::toNativeSeparators(yedek.path()))
                 .arg(2 * size / (1024 * 1024) + 1)
                 .arg(available / (1024 * 1024)));
}

// Both files into `part`; false when stopped on the way.
bool copyTables(const QStringList& sources, const QDir& part, const std::stop_token& stop)
{
    for (const QString& source : sources) {
        data::SqliteBackup copy(source, part.filePath(QFileInfo(source).fileName()));
        while (!copy.step())
            if (stop.stop_requested())
                return false;
    }
    return true;
}

void removeOldCopies(const QString& folder)
{
    const QStringList days = copiedDays(folder);
    const QDir yedek = backupDir(folder);
    for (qsizetype i = 0; i < days.size() - KeptCopies; ++i)
        QDir(yedek.filePath(days.at(i))).removeRecursively();
}

} // namespace

QString copyFolder(const QString& folder, const QDate& day)
{
    return backupDir(folder).filePath(day.toString(dayFormat));
}

QStringList copiedDays(const QString& folder)
{
    static const QRegularExpression dayName(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QStringList days = backupDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    days.removeIf([](const QString& name) { return !dayName.match(name).hasMatch(); });
    return days;
}

Outcome takeDaily(const QString& folder, const QDate& today, std::stop_token stop)
{
    const QString target = copyFolder(folder, today);
    if (QFileInfo::exists(target))
        return Outcome::AlreadyTaken;
    const QDir yedek = backupDir(folder);
    if (!QDir().mkpath(yedek.path()))
        fail(QStringLiteral("'%1' klasörü oluşturulamadı").arg(QDir::toNativeSeparators(yedek.path())));
    const QStringList sources = tableFiles(folder);
    requireRoom(yedek, sources);

    QDir part(target + partSuffix);
    part.removeRecursively(); // what an interrupted run left
    if (!QDir().mkdir(part.path()))
        fail(QStringLiteral("'%1' klasörüne yazılamıyor").arg(QDir::toNativeSeparators(yedek.path())));
    try {
        if (!copyTables(sources, part, stop)) {
            part.removeRecursively();
            return Outcome::Stopped;
        }
    } catch (const DatabaseError& e) {
        part.removeRecursively();
        fail(e.message());
    }
    if (!QDir().rename(part.path(), target)) {
        part.removeRecursively();
        fail(QStringLiteral("'%1' klasörüne yazılamıyor").arg(QDir::toNativeSeparators(yedek.path())));
    }
    removeOldCopies(folder);
    return Outcome::Taken;
}

} // namespace customer::Backup
