#include "PgConnection.h"

#include "Messages.h"
#include "PgAddress.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <new>
#include <optional>
#include <utility>

#include <libpq-fe.h>
#include <pg_config_manual.h>

namespace data {

namespace {

// The server's notices (a cascade of a drop, say) are for a console, not for the program's user.
void ignoreNotice(void*, const char*) {}

// What libpq says, without its trailing line break.
QString messageOf(const char* text)
{
    return QString::fromUtf8(text).trimmed();
}

// The login the server asked a password for. libpq's password file names
// the default socket folder "localhost", so that one line serves both ways of
// reaching the server on this machine.
PgLogin loginOf(pg_conn* conn)
{
    QString host = QString::fromUtf8(PQhost(conn));
    if (host.isEmpty() || host == QLatin1String(DEFAULT_PGSOCKET_DIR))
        host = QStringLiteral("localhost");
    QString passwordFile;
    PQconninfoOption* options = PQconninfo(conn);
    for (const PQconninfoOption* option = options; option && option->keyword; ++option)
        if (qstrcmp(option->keyword, "passfile") == 0)
            passwordFile = QString::fromUtf8(option->val);
    PQconninfoFree(options);
    return {host, QString::fromUtf8(PQport(conn)), QString::fromUtf8(PQdb(conn)), QString::fromUtf8(PQuser(conn)),
            passwordFile};
}

PasswordNeeded passwordNeeded(pg_conn* conn, const QString& server)
{
    PgLogin login = loginOf(conn);
    const QString message = support::Messages::passwordNotFound(server, login.user, login.passwordFile);
    return PasswordNeeded(message, std::move(login));
}

} // namespace

PgConnection::PgConnection(QString address, const QString& password)
    : m_address(std::move(address))
    , m_name(PgAddress::displayName(m_address))
{
    try {
        connect(password);
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

PgConnection::~PgConnection()
{
    m_socketNotifier.reset();
    PQfinish(m_conn);
}

// The program's limits come first, so that the address can set its own
// (a longer connect_timeout for a slow line, say). A password the user gave
// goes as a parameter of its own, never into the address; libpq keeps it for
// making the connection again.
void PgConnection::connect(const QString& password)
{
    // libpq's own words on an address it cannot read may quote the address, password and all.
    if (const QString unreadable = PgAddress::unreadable(m_address); !unreadable.isEmpty())
        throw DatabaseError(support::Messages::addressUnreadable(unreadable));
    const QByteArray address = m_address.toUtf8();
    const QByteArray givenPassword = password.toUtf8();
    // The text always goes to and comes from the server as UTF-8, whatever the address says.
    const char* const keywords[] = {"connect_timeout",  "keepalives",
                                    "keepalives_idle",  "keepalives_interval",
                                    "keepalives_count", "fallback_application_name",
                                    "dbname",           "client_encoding",
                                    "password",         nullptr};
    // An empty value is no value: libpq then looks in its password file.
    const char* const values[] = {
        "5", "1", "30", "10", "3", "BriloPro", address.constData(), "UTF8", givenPassword.constData(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, 1);
    if (!m_conn)
        throw std::bad_alloc();
    PQsetNoticeProcessor(m_conn, &ignoreNotice, nullptr);
    if (PQstatus(m_conn) != CONNECTION_OK) {
        if (PQconnectionNeedsPassword(m_conn))
            throw passwordNeeded(m_conn, m_name);
        throw DatabaseError(messageOf(PQerrorMessage(m_conn)));
    }
    const int major = PQserverVersion(m_conn) / 10000;
    if (major != SupportedMajor)
        throw DatabaseError(support::Messages::otherMajorVersion(major, SupportedMajor));
    startSession();
}

// Dates travel as YYYY-MM-DD, numbers as the shortest text that reads back
// exactly, and no statement holds the counter longer than ten seconds.
void PgConnection::startSession()
{
    exec(QStringLiteral("SET DateStyle TO ISO; SET extra_float_digits TO 1; SET statement_timeout TO 10000"));
    if (!m_channel.isEmpty()) {
        exec(QStringLiteral("LISTEN \"%1\"").arg(m_channel));
        watchSocket();
        // What other sessions sent while the connection was lost is gone:
        // the listener is told to compare everything again.
        m_noticesMissed = true;
        ++m_noticesSoFar;
        QMetaObject::invokeMethod(
            m_socketNotifier.get(), [this] { m_noticesWaiting(); }, Qt::QueuedConnection);
    }
}

void PgConnection::listen(const QString& channel, std::function<void()> noticesWaiting)
{
    exec(QStringLiteral("LISTEN \"%1\"").arg(channel));
    m_channel = channel;
    m_noticesWaiting = std::move(noticesWaiting);
    watchSocket();
}

// A connection made again has a socket of its own.
void PgConnection::watchSocket()
{
    m_socketNotifier = std::make_unique<QSocketNotifier>(PQsocket(m_conn), QSocketNotifier::Read);
    QObject::connect(m_socketNotifier.get(), &QSocketNotifier::activated, m_socketNotifier.get(),
                     [this] { readNotices(); });
}

void PgConnection::readNotices()
{
    // A socket that closed stays readable: it is no longer watched, and the
    // next statement makes the connection again.
    if (!PQconsumeInput(m_conn) || PQstatus(m_conn) != CONNECTION_OK) {
        m_socketNotifier->setEnabled(false);
        return;
    }
    collectNotices();
}

void PgConnection::collectNotices()
{
    const int ownSession = PQbackendPID(m_conn);
    const bool hadNotices = !m_notices.empty();
    while (PGnotify* notice = PQnotifies(m_conn)) {
        if (notice->be_pid != ownSession) {
            m_notices.emplace_back(notice->extra);
            ++m_noticesSoFar;
        } else {
            ++m_ownNoticesSoFar;
        }
        PQfreemem(notice);
    }
    if (hadNotices || m_notices.empty())
        return;
    QMetaObject::invokeMethod(
        m_socketNotifier.get(), [this] { m_noticesWaiting(); }, Qt::QueuedConnection);
}

std::vector<QByteArray> PgConnection::takeNotices()
{
    return std::exchange(m_notices, {});
}

void PgConnection::noteNoticesLost()
{
    m_noticesLost = true;
    QMetaObject::invokeMethod(
        m_socketNotifier.get(), [this] { m_noticesWaiting(); }, Qt::QueuedConnection);
}

bool PgConnection::takeNoticesLost()
{
    return std::exchange(m_noticesLost, false);
}

bool PgConnection::takeNoticesMissed()
{
    return std::exchange(m_noticesMissed, false);
}

std::optional<quint64> PgConnection::noticesSoFar()
{
    if (!m_socketNotifier || !m_socketNotifier->isEnabled())
        return std::nullopt;
    readNotices();
    if (!m_socketNotifier->isEnabled())
        return std::nullopt;
    return m_noticesSoFar;
}

void PgConnection::startCopyIn(const QString& sql)
{
    reconnectIfLost();
    const PgResult result(PQexec(m_conn, sql.toUtf8().constData()));
    if (PQresultStatus(result.handle()) != PGRES_COPY_IN)
        throw failure(result);
}

void PgConnection::putCopyData(QByteArrayView data)
{
    if (PQputCopyData(m_conn, data.data(), int(data.size())) != 1)
        throw lastError();
}

// The COPY's own result tells whether the server took every row.
void PgConnection::endCopyIn()
{
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        throw lastError();
    std::optional<DatabaseError> refused;
    while (PGresult* last = PQgetResult(m_conn)) {
        const PgResult result(last);
        if (!refused && PQresultStatus(last) != PGRES_COMMAND_OK)
            refused = failure(result);
    }
    if (refused)
        throw *refused;
}

void PgConnection::abortCopyIn() noexcept
{
    if (PQputCopyEnd(m_conn, "abandoned by the program") == 1)
        while (PGresult* last = PQgetResult(m_conn))
            PQclear(last);
}

void PgConnection::cancelRunning()
{
    PGcancel* cancel = PQgetCancel(m_conn);
    if (!cancel)
        return;
    char reason[256];
    PQcancel(cancel, reason, int(sizeof reason)); // a failed request leaves the statement to end by itself
    PQfreeCancel(cancel);
}

void PgConnection::reconnectIfLost()
{
    if (PQstatus(m_conn) == CONNECTION_OK)
        return;
    if (m_inTransaction)
        throw lastError();
    m_socketNotifier.reset();
    PQreset(m_conn);
    if (PQstatus(m_conn) != CONNECTION_OK)
        throw lastError();
    startSession();
}

DatabaseError PgConnection::lastError() const
{
    if (PQstatus(m_conn) != CONNECTION_OK)
        return DatabaseError(support::Messages::connectionLost(messageOf(PQerrorMessage(m_conn))));
    return DatabaseError(messageOf(PQerrorMessage(m_conn)));
}

DatabaseError PgConnection::failure(const PgResult& result) const
{
    const pg_result* r = result.handle();
    if (!r || PQstatus(m_conn) != CONNECTION_OK)
        return lastError();
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    if (state && qstrcmp(state, "57014") == 0)
        return DatabaseError(support::Messages::noAnswerInTime());
    return DatabaseError(messageOf(PQresultErrorMessage(r)));
}

PgResult PgConnection::exec(const QString& sql, const PgParams& params)
{
    reconnectIfLost();
    const QByteArray text = sql.toUtf8();
    PgResult result(params.size() == 0 ? PQexec(m_conn, text.constData())
                                       : PQexecParams(m_conn, text.constData(), params.size(), nullptr, params.values(),
                                                      params.lengths(), params.formats(), 0));
    const ExecStatusType status = PQresultStatus(result.handle());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_COPY_OUT)
        throw failure(result);
    if (m_socketNotifier)
        collectNotices();
    return result;
}

void PgConnection::inTransaction(const std::function<void()>& work)
{
    exec(QStringLiteral("BEGIN"));
    m_inTransaction = true;
    try {
        work();
        exec(QStringLiteral("COMMIT"));
        m_inTransaction = false;
    } catch (...) {
        m_inTransaction = false;
        // A lost connection has already rolled back on the server.
        if (PQstatus(m_conn) == CONNECTION_OK)
            PQclear(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
}

} // namespace data
