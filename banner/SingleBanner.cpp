#include "SingleBanner.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

namespace {

// The same file reached by another path (a link, "..") is the same banner.
QString runName(const QString& settingsPath)
{
    const QFileInfo file(settingsPath);
    const QString canonical = file.exists() ? file.canonicalFilePath() : file.absoluteFilePath();
    const QByteArray digest = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("Reklam-") + QString::fromLatin1(digest.toHex().left(16));
}

// A first run that holds the lock may still be on its way to listening.
constexpr int KnockPatienceMs = 3000;
constexpr int KnockRetryMs = 100;

} // namespace

SingleBanner::SingleBanner(const QString& settingsPath, const QString& runtimeFolder, QObject* parent)
    : QObject(parent)
    , m_socketPath(QDir(runtimeFolder).filePath(runName(settingsPath)))
    , m_lock(m_socketPath + QStringLiteral(".lock"))
{
    // The lock is held for the whole run: only a dead holder makes it stale,
    // never its age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* knock = m_server.nextPendingConnection())
            knock->deleteLater();
        emit raiseRequested();
    });
}

bool SingleBanner::claim()
{
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    // A lock that cannot even be written (no runtime folder) must not keep
    // the banner off the screen.
    if (m_lock.error() != QLockFile::LockFailedError)
        return true;
    knock();
    return false;
}

void SingleBanner::listen()
{
    // A socket file left by a crashed run would refuse the new one.
    QLocalServer::removeServer(m_socketPath);
    m_server.listen(m_socketPath);
}

void SingleBanner::knock() const
{
    const QDeadlineTimer patience(KnockPatienceMs);
    QLocalSocket socket;
    do {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(KnockRetryMs)) {
            socket.disconnectFromServer();
            return;
        }
        QThread::msleep(KnockRetryMs);
    } while (!patience.hasExpired());
}
