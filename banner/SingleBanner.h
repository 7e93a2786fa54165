#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

// One banner per settings file. The first run for a file holds a lock named
// after it and listens on a local socket of the same name; a later run finds
// the lock held, knocks on the socket so the first comes to the front, and
// ends. The lock records its holder's process: a lock left by a run that
// crashed is taken over.
class SingleBanner : public QObject {
    Q_OBJECT

public:
    // runtimeFolder: where the lock and the socket live (the user's runtime folder).
    SingleBanner(const QString& settingsPath, const QString& runtimeFolder, QObject* parent = nullptr);

    // True when this run shows the banner for the file. False when another run
    // does: it has been asked to come to the front.
    bool claim();

signals:
    void raiseRequested();

private:
    void listen();
    void knock() const;

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
