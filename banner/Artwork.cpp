#include "Artwork.h"

#include "SquarePicture.h"

#include <QPainter>
#include <QPainterPath>

namespace BannerArtwork {

namespace {

// Drawn on a square whose logical side is 16.
void drawBanner(QPainter& p)
{
    p.setPen(QPen(QColor(70, 70, 80), 0.8));
    p.setBrush(QColor(10, 10, 20));
    p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 1.5, 1.5);
    // The message: three letter-like strokes on the way out to the left.
    p.setPen(QPen(QColor(255, 255, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(5, 5.5), QPointF(5, 10.5));
    p.drawPolyline(QPolygonF({QPointF(8, 5.5), QPointF(6.2, 8), QPointF(8, 10.5)}));
    QPainterPath letter;
    letter.moveTo(9.5, 10.5);
    letter.lineTo(11, 5.5);
    letter.lineTo(12.5, 10.5);
    p.drawPath(letter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(QPolygonF({QPointF(1.8, 8), QPointF(3.6, 6.6), QPointF(3.6, 9.4)}));
}

} // namespace

QImage picture(int size)
{
    return support::squarePicture(size, drawBanner);
}

QIcon icon()
{
    return support::squareIcon(drawBanner);
}

} // namespace BannerArtwork
