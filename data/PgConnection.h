#pragma once

#include "DatabaseError.h"
#include "PasswordNeeded.h"
#include "PgParams.h"
#include "PgResult.h"

#include <QByteArrayView>
#include <QString>

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
struct pg_conn;

namespace data {

// A connection of its own to a PostgreSQL server, kept within the limits of
// a network: connecting waits at most 5 seconds unless the address says
// otherwise, TCP keepalives notice a peer that vanished, and a statement
// running longer than 10 seconds is cancelled by the server. A connection
// lost between two statements is made again before the next one. Every
// failure throws DatabaseError carrying the server's message.
class PgConnection {
public:
    // The server's major version the program is made and tested for.
    static constexpr int SupportedMajor = 15;

    // `address`: a libpq connection string or URI; `password`, when not
    // empty, the one the user gave for it. Throws PasswordNeeded when the
    // server asks for a password that libpq finds nowhere, and DatabaseError
    // for an address libpq refuses, a server it cannot reach or that refuses
    // the login, and a server of another major version.
    explicit PgConnection(QString address, const QString& password = {});
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    const QString& address() const { return m_address; }
    // The server named for messages, without any password the address holds (PgAddress::displayName).
    const QString& name() const { return m_name; }
    pg_conn* handle() const { return m_conn; }

    // Runs one statement, the values bound as parameters (none: the text may
    // hold several statements). A COPY ... TO STDOUT returns with its rows
    // still to be read.
    PgResult exec(const QString& sql, const PgParams& params = {});
    // Runs `work` in one transaction: committed when it returns, rolled back
    // when it throws (the exception goes on to the caller).
    void inTransaction(const std::function<void()>& work);

    // A COPY ... FROM STDIN: started by startCopyIn, fed with COPY's text
    // form by putCopyData (rows in pieces of any size), ended by endCopyIn,
    // which throws what the server refused (a value too long, say). A copy
    // abandoned by a throw on the way is ended as failed by abortCopyIn, so
    // the transaction around it fails too.
    void startCopyIn(const QString& sql);
    void putCopyData(QByteArrayView data);
    void endCopyIn();
    void abortCopyIn() noexcept;

    // Asks the server to cancel the statement running now (a COPY still
    // being read, say); that statement then ends with the cancel as its failure.
    void cancelRunning();

    // Makes the connection again when it was lost; throws when it cannot.
    void reconnectIfLost();
    // The failure the connection reports now (a lost connection named as
    // such), and the one a failed result reports.
    DatabaseError lastError() const;
    DatabaseError failure(const PgResult& result) const;

    // LISTENs on `channel`, again after a lost connection was made again.
    // `noticesWaiting` is called from the event loop (never inside a
    // statement) when notices from other sessions arrived: the socket woke
    // the thread, or a statement of ours read them on its way.
    void listen(const QString& channel, std::function<void()> noticesWaiting);
    // The payloads of the notices other sessions sent, oldest first; ours,
    // whose writes the caller already holds, are left out.
    std::vector<QByteArray> takeNotices();
    // Whether notices may have been missed since the last call: the
    // connection was lost and made again, and LISTENs afresh.
    bool takeNoticesMissed();
    // How many notices other sessions sent so far (and reconnections, which
    // may have missed some), with what has reached the socket read now
    // without waiting: rows read when it was lower may be out of date. None
    // while the connection does not listen or was found lost: then nothing
    // tells whether rows read earlier are still stored.
    std::optional<quint64> noticesSoFar();
    // How many notices of our own came back so far: a write of ours that
    // the trigger announced comes back to us too while we listen.
    quint64 ownNoticesSoFar() const { return m_ownNoticesSoFar; }
    bool listening() const { return !m_channel.isEmpty(); }
    // A write of ours came back without its notice: the listener is told
    // (from the event loop) and finds it with takeNoticesLost().
    void noteNoticesLost();
    bool takeNoticesLost();

private:
    void connect(const QString& password);
    void startSession();
    void watchSocket();
    void readNotices();
    void collectNotices();

    QString m_address;
    QString m_name;
    pg_conn* m_conn = nullptr;
    // A connection lost inside a transaction is not made again before it
    // ends: the rest of the work would run on its own, outside it.
    bool m_inTransaction = false;

    QString m_channel; // empty: not listening
    std::function<void()> m_noticesWaiting;
    std::unique_ptr<QSocketNotifier> m_socketNotifier;
    std::vector<QByteArray> m_notices;
    bool m_noticesMissed = false;
    quint64 m_noticesSoFar = 0;
    quint64 m_ownNoticesSoFar = 0;
    bool m_noticesLost = false;
};

} // namespace data
