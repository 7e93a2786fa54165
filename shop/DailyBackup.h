#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <thread>

namespace customer {

// Takes the day's copy of the tables (Backup::takeDaily) on a thread of its
// own, so that the window never waits for it and a "Kaydet" meanwhile goes
// straight through.
class DailyBackup : public QObject {
    Q_OBJECT
public:
    // `password`: the server's, when it was typed at start-up (empty: none).
    DailyBackup(QString folder, QString password, QObject* parent = nullptr);
    // A copy still running is stopped, and its side folder removed, first.
    ~DailyBackup() override;

    // Starts the copy of `today`; only the first call does anything.
    void start(const QDate& today);

signals:
    // Emitted from the copying thread; connect with a receiver on the GUI
    // thread to have them delivered there.
    void failed(const QString& message);
    void finished();

private:
    QString m_folder;
    QString m_password;
    std::jthread m_thread;
};

} // namespace customer
