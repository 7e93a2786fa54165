/*
 * Works out where the message stands after each tick and which part of it shows. m_x runs ahead of
 * m_label only when the text wraps; otherwise a tick leaves them equal.
 */
#include "ScrollStep.h"

#include <algorithm>

ScrollStep::ScrollStep(support::RandomDraw random) : m_random(std::move(random)) {}

void ScrollStep::tick(int step, QSize label, QSize window, int position)
{
    // Wraps around like the 32-bit arithmetic it stands for, never overflows.
    m_x = static_cast<int>(static_cast<qint64>(m_x) - step);
    m_label.setX(m_x);
    // With a label 300 wide, a window 1920 wide and step 5, X = -300 still passes; -305 sets X to
    // 1930, and the next tick shows the label at 1925.
    if (m_x < -label.width()) {
        // The label stays where it is; the next tick moves it to the new X.
        m_x = window.width() + 10;
        place(position, label, window);
    }
}

void ScrollStep::place(int position, QSize label, QSize window)
{
    switch (position) {
    case 1: m_label.setY(0); break;
    case 2: m_label.setY(window.height() / 2 - label.height() / 2); break;
    case 3: m_label.setY(window.height() - label.height()); break;
    // A draw below the label's height puts the top above the window: 50 - 120 = -70.
    default: m_label.setY(m_random(window.height()) - label.height()); break;
    }
}

int ScrollStep::x() const
{
    return m_x;
}

QPoint ScrollStep::labelPosition() const
{
    return m_label;
}

QRect ScrollStep::labelRectWithin(QSize label, const QRect& bounds) const
{
    const qint64 left = std::max<qint64>(m_label.x(), bounds.left());
    const qint64 top = std::max<qint64>(m_label.y(), bounds.top());
    // QRect's right() is the last column inside, hence the + 1.
    const qint64 right = std::min<qint64>(qint64(m_label.x()) + label.width(), qint64(bounds.right()) + 1);
    const qint64 bottom = std::min<qint64>(qint64(m_label.y()) + label.height(), qint64(bounds.bottom()) + 1);
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}
