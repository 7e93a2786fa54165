#pragma once

#include "UnseededRandom.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the banner's message is: the scroll position X (the label's next left
// edge) and the label's own top-left corner, moved one step per tick.
class ScrollStep {
public:
    explicit ScrollStep(support::RandomDraw random);

    // One tick: move left by step; once the label has left the window on the
    // left, X comes back beyond the right edge and the label gets a new top.
    void tick(int step, QSize label, QSize window, int position);
    // New top edge by the position setting: 1 top, 2 middle, 3 bottom, else random.
    void place(int position, QSize label, QSize window);

    int x() const;
    QPoint labelPosition() const;
    // The part of the label inside bounds (no overflow for far-away labels).
    QRect labelRectWithin(QSize label, const QRect& bounds) const;

private:
    support::RandomDraw m_random;
    int m_x = 500;
    QPoint m_label {240, 176};
};
