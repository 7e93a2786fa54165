/*
 * Runs the daily copy on a thread that the object stops and joins before it goes.
 */
#include "DailyBackup.h"

#include "Backup.h"
#include "DatabaseError.h"

namespace customer {

DailyBackup::DailyBackup(QString folder, QString password, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_password(std::move(password))
{
}

DailyBackup::~DailyBackup()
{
    m_thread = {}; // asks the copy to stop and waits for it
}

void DailyBackup::start(const QDate& today)
{
    // A thread that has ended stays joinable until it is joined, so a call after the copy is done
    // returns here too.
    if (m_thread.joinable())
        return;
    m_thread = std::jthread([this, today](std::stop_token stop) {
        try {
            Backup::takeDaily(m_folder, today, stop, m_password);
        } catch (const data::DatabaseError& e) {
            emit failed(e.message());
        }
        // Follows failed() as well.
        emit finished();
    });
}

} // namespace customer
