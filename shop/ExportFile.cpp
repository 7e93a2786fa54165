#include "ExportFile.h"

#include "Backup.h"
#include "DatabaseError.h"
#include "ExportRefused.h"
#include "Messages.h"
#include "ServerChoice.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace customer {

namespace {

// The target's folder resolved, links and all, with the target's own name:
// the same file by whatever path it was named.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

bool isSameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

[[noreturn]] void refuse(const QString& target, const QString& reason)
{
    throw ExportRefused(support::Messages::exportRefused(target, reason));
}

void refuseTableFiles(const QString& target, const QString& resolved, const struct stat* existing, const QDir& tables)
{
    // Baglanti.ini names the server: written over, the folder loses its tables.
    const QStringList ownFiles = Store::tableFileNames() << ServerChoice::FileName;
    for (const QString& name : ownFiles) {
        const QString path = tables.filePath(name);
        struct stat table;
        const bool sameInode =
            existing && ::stat(QFile::encodeName(path).constData(), &table) == 0 && isSameFile(*existing, table);
        if (sameInode || resolvedPath(path) == resolved)
            refuse(target, support::Messages::isDataFile(name));
    }
}

void refuseBackupFolder(const QString& target, const QString& resolved, const QDir& tables)
{
    const QString backups = QFileInfo(tables.filePath(Backup::FolderName)).canonicalFilePath();
    if (!backups.isEmpty() && resolved.startsWith(backups + u'/'))
        refuse(target, support::Messages::isInBackupFolder(Backup::FolderName));
}

void refuseUnfitTarget(const QString& target, const QString& dataFolder)
{
    const QByteArray encoded = QFile::encodeName(target);
    struct stat existing;
    const bool exists = ::lstat(encoded.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        refuse(target, support::Messages::isNotRegularFile());
    // The superuser may write anything: a file marked read-only is kept all the same.
    if (exists && (::access(encoded.constData(), W_OK) != 0 || (existing.st_mode & 0222) == 0))
        refuse(target, support::Messages::isReadOnly());
    const QString resolved = resolvedPath(target);
    if (resolved.isEmpty())
        return; // no such folder: creating the side file says so
    const QDir tables(dataFolder.isEmpty() ? QDir::currentPath() : dataFolder);
    refuseTableFiles(target, resolved, exists ? &existing : nullptr, tables);
    refuseBackupFolder(target, resolved, tables);
}

} // namespace

ExportFile::ExportFile(const QString& target, const QString& dataFolder)
    : m_target(target)
    , m_sidePath(QStringLiteral("%1.%2.yarim").arg(target).arg(QCoreApplication::applicationPid()))
{
    refuseUnfitTarget(target, dataFolder);
    m_descriptor =
        ::open(QFile::encodeName(m_sidePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (m_descriptor < 0)
        fail();
}

ExportFile::~ExportFile()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
        ::unlink(QFile::encodeName(m_sidePath).constData());
    }
}

void ExportFile::write(QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(m_descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno != EINTR)
            fail();
        done += written > 0 ? written : 0;
    }
}

void ExportFile::commit()
{
    // On disk before it takes the target's name: a power cut leaves the
    // earlier file or the whole new one, never an empty one.
    if (::fsync(m_descriptor) != 0)
        fail();
    const int descriptor = std::exchange(m_descriptor, -1);
    const QByteArray side = QFile::encodeName(m_sidePath);
    if (::close(descriptor) != 0 || ::rename(side.constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int error = errno;
        ::unlink(side.constData());
        errno = error;
        fail();
    }
}

void ExportFile::fail() const
{
    throw data::DatabaseError(support::Messages::cannotWrite(m_target, qt_error_string(errno)));
}

} // namespace customer
