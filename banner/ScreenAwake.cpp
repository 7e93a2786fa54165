/*
 * Asks the desktop's screen saver to hold off and later withdraws that request. The constructor
 * keeps the cookie from the Inhibit reply, and the destructor sends it back with UnInhibit. An
 * empty cookie means the desktop holds nothing, which is no error: the banner runs on regardless.
 */
#include "ScreenAwake.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
// A desktop that does not answer within this does not hold up the banner.
constexpr int ReplyTimeoutMs = 2000;

QDBusMessage screenSaverCall(const QString& method, const QVariantList& arguments)
{
    // The service name serves as the interface name too.
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Service, method);
    call.setArguments(arguments);
    return call;
}

std::optional<uint> inhibitDesktopSaver(const QString& application)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first, so that interface() is used only on a live bus.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(Service))
        return std::nullopt;
    const QDBusMessage reply =
        bus.call(screenSaverCall(QStringLiteral("Inhibit"), {application, QStringLiteral("Reklam gösteriliyor")}),
                 QDBus::Block, ReplyTimeoutMs);
    // An error reply, a timeout included, ends here as no cookie.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().toUInt();
}

} // namespace

ScreenAwake::ScreenAwake(const QString& application) : m_desktopCookie(inhibitDesktopSaver(application)) {}

ScreenAwake::~ScreenAwake()
{
    // Waits at most ReplyTimeoutMs and ignores the outcome.
    if (m_desktopCookie)
        QDBusConnection::sessionBus().call(screenSaverCall(QStringLiteral("UnInhibit"), {*m_desktopCookie}),
                                           QDBus::Block, ReplyTimeoutMs);
}

bool ScreenAwake::heldByDesktop() const
{
    return m_desktopCookie.has_value();
}

bool ScreenAwake::heldByXServer() const
{
    return m_xServer.active();
}
