#include "TrayIcon.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace customer {

namespace {

// Qt's XEmbed icon window on X11.
bool isTrayIconWindow(const QObject* object)
{
    return object->isWidgetType() && object->inherits("QSystemTrayIconSys");
}

} // namespace

TrayIcon::TrayIcon(const QIcon& icon, QObject* parent) : QObject(parent), m_icon(icon)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    // When the session ends (logout or shutdown) the icon goes at once, and
    // stays gone even if the ending is then cancelled.
    connect(qApp, &QGuiApplication::commitDataRequest, &m_icon, &QSystemTrayIcon::hide);
    qApp->installEventFilter(this);
    m_icon.show();
}

TrayIcon::~TrayIcon()
{
    qApp->removeEventFilter(this);
    // The icon window goes with the icon: no notification area went away.
    blockSignals(true);
}

bool TrayIcon::isShown() const
{
    return m_icon.isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    // Qt makes a new icon window each time a notification area takes the
    // icon, and destroys it when the area goes.
    if (event->type() == QEvent::Show && isTrayIconWindow(watched))
        connect(watched, &QObject::destroyed, this, &TrayIcon::vanished, Qt::UniqueConnection);
    if (event->type() == QEvent::MouseButtonDblClick && isTrayIconWindow(watched)
        && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        // Left double clicks arrive as a DoubleClick activation already.
        emit doubleClicked();
    }
    return QObject::eventFilter(watched, event);
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    const bool repeated =
        reason == m_lastReason && m_sinceLast.isValid() && m_sinceLast.elapsed() <= QApplication::doubleClickInterval();
    if (reason == QSystemTrayIcon::DoubleClick || repeated) {
        m_lastReason = QSystemTrayIcon::Unknown;
        emit doubleClicked();
        return;
    }
    m_lastReason = reason;
    m_sinceLast.start();
}

} // namespace customer
