/*
 * Makes a box-shaped frame owned by the dialog and coloured through its own palette.
 */
#include "WhiteBand.h"

namespace customer {

QFrame* addWhiteBand(QWidget* dialog, const QRect& geometry)
{
    auto* band = new QFrame(dialog);
    band->setGeometry(geometry);
    band->setFrameShape(QFrame::Box);
    // Without this the frame would not paint its Window colour and the dialog would show through.
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(white);
    return band;
}

} // namespace customer
