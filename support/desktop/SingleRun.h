#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace support {

// One run of a program per thing it works on (Reklam's settings file,
// BriloPro's data folder) for one user on one machine. The first run holds a
// lock named after the thing and listens on a local socket of the same name;
// a later run finds the lock held, knocks on the socket so that the first
// comes to the front, and ends. The lock records its holder's process: a
// lock left by a run that crashed is taken over, and so is one that cannot
// be read (an empty or garbled file has no holder to wait for).
class SingleRun : public QObject {
    Q_OBJECT

public:
    // program: the start of the lock's name. path: the file or folder, the
    // same however it is reached (a link, ".."). runtimeFolders: where the
    // lock and the socket may live, in order; the first where a lock can be
    // made is used, so every run of the same user meets in the same one.
    SingleRun(const QString& program, const QString& path, QStringList runtimeFolders, QObject* parent = nullptr);
    ~SingleRun() override;

    // The user's runtime folder, then a folder of the user's own under the
    // temporary folder for when that one is missing or cannot be written.
    static QStringList runtimeFolders();

    // True when this run goes on. False when another run works on the same
    // path: it has been asked to come to the front. Also true when no folder
    // can hold a lock: no run is kept from working.
    bool claim();

signals:
    void raiseRequested();

private:
    enum class Claim { Held, Taken, Unusable };
    Claim claimIn(const QString& folder);
    void listen(const QString& socketPath);
    static void knock(const QString& socketPath);

    QString m_runName;
    QStringList m_runtimeFolders;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace support
