/*
 * Positions a window through a one-time event filter on its native handle. The filter object is a
 * child of the window, so it also goes away if the window is never shown.
 */
#include "FramedPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace customer {

void FramedPlacement::centreWhenShown(QWidget& window, QSize outerSize)
{
    window.winId(); // the native window that receives the exposure
    window.windowHandle()->installEventFilter(new FramedPlacement(window, outerSize));
}

FramedPlacement::FramedPlacement(QWidget& window, QSize outerSize)
    : QObject(&window)
    , m_window(window)
    , m_outerSize(outerSize)
{
}

bool FramedPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && m_window.windowHandle()->isExposed()) {
        place();
        // Deferred, because the object is still running its own event filter here.
        deleteLater();
    }
    return QObject::eventFilter(watched, event);
}

void FramedPlacement::place()
{
    const QMargins frame = m_window.windowHandle()->frameMargins();
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The default QSize is -1 by -1 and thus invalid, which keeps the window's size. The frame is
    // subtracted because resize() sets the inner size.
    if (m_outerSize.isValid())
        m_window.resize(m_outerSize - frameSize);
    const QSize outer = m_window.size() + frameSize;
    const QRect screen = m_window.screen()->availableGeometry();
    // A top-level window's position is that of its frame.
    m_window.move(screen.x() + (screen.width() - outer.width()) / 2,
                  screen.y() + (screen.height() - outer.height()) / 2);
}

} // namespace customer
