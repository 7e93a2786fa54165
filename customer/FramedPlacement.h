#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace customer {

// Centres a top-level window on its screen by its outer size, frame included,
// and optionally gives it an outer size. The frame is known only once the
// window manager has put it around the window, so this acts on the window's
// first exposure and then leaves it alone.
class FramedPlacement : public QObject {
public:
    // outerSize empty: keep the window's size, only centre it.
    static void centreWhenShown(QWidget& window, QSize outerSize = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramedPlacement(QWidget& window, QSize outerSize);
    void place();

    QWidget& m_window;
    QSize m_outerSize;
};

} // namespace customer
