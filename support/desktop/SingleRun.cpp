#include "SingleRun.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>

namespace support {

namespace {

// The same file reached by another path (a link, "..") is the same run.
QString runName(const QString& program, const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1);
    return program + u'-' + QString::fromLatin1(digest.toHex().left(16));
}

// A folder under the shared temporary folder is used only when it is the
// user's own and closed to others, so that nobody else can hold or fake the lock.
bool privateFolder(const QString& path)
{
    QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo folder(path);
    constexpr QFile::Permissions othersAccess =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return folder.isDir() && !folder.isSymLink() && folder.ownerId() == ::getuid()
           && !(folder.permissions() & othersAccess);
}

// A first run that holds the lock may still be on its way to listening.
constexpr int KnockPatienceMs = 3000;
constexpr int KnockRetryMs = 100;

} // namespace

SingleRun::SingleRun(const QString& program, const QString& path, QStringList runtimeFolders, QObject* parent)
    : QObject(parent)
    , m_runName(runName(program, path))
    , m_runtimeFolders(std::move(runtimeFolders))
{
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* knock = m_server.nextPendingConnection())
            knock->deleteLater();
        emit raiseRequested();
    });
}

SingleRun::~SingleRun() = default;

QStringList SingleRun::runtimeFolders()
{
    QStringList folders;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        folders.append(runtime);
    const QString own = QDir::temp().filePath(QStringLiteral("single-run-%1").arg(::getuid()));
    if (privateFolder(own))
        folders.append(own);
    return folders;
}

bool SingleRun::claim()
{
    for (const QString& folder : std::as_const(m_runtimeFolders)) {
        switch (claimIn(folder)) {
        case Claim::Held: return true;
        case Claim::Taken: return false;
        case Claim::Unusable: break;
        }
    }
    return true;
}

SingleRun::Claim SingleRun::claimIn(const QString& folder)
{
    const QString socketPath = QDir(folder).filePath(m_runName);
    auto lock = std::make_unique<QLockFile>(socketPath + QStringLiteral(".lock"));
    // The lock is held for the whole run: only a dead holder makes it stale,
    // never its age.
    lock->setStaleLockTime(0);
    bool held = lock->tryLock(0);
    qint64 holder = 0;
    QString host;
    QString application;
    // removeStaleLockFile refuses a lock whose holder still has it open.
    if (!held && lock->error() == QLockFile::LockFailedError && !lock->getLockInfo(&holder, &host, &application)
        && lock->removeStaleLockFile())
        held = lock->tryLock(0);
    if (held) {
        m_lock = std::move(lock);
        listen(socketPath);
        return Claim::Held;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return Claim::Unusable;
    knock(socketPath);
    return Claim::Taken;
}

void SingleRun::listen(const QString& socketPath)
{
    // A socket file left by a crashed run would refuse the new one.
    QLocalServer::removeServer(socketPath);
    m_server.listen(socketPath);
}

void SingleRun::knock(const QString& socketPath)
{
    const QDeadlineTimer patience(KnockPatienceMs);
    QLocalSocket socket;
    do {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(KnockRetryMs)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(KnockRetryMs);
    } while (!patience.hasExpired());
}

} // namespace support
