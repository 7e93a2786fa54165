/*
 * Paints the program's icons in code instead of loading image files. Each drawing function works
 * in coordinates from 0 to 16, whatever the pixel size asked for, and relies on squarePicture() to
 * fit them to the image. The person is shared: it is the program's icon and the first tab's, and
 * the add and delete icons paint a mark over it.
 */
#include "Icons.h"

#include "Look.h"
#include "SquarePicture.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace customer::Icons {

namespace {

// Renders one pixmap of the given size, so a request for a larger pixmap does not yield a sharper
// drawing.
QIcon painted(int size, const std::function<void(QPainter&)>& draw)
{
    return QIcon(QPixmap::fromImage(support::squarePicture(size, draw)));
}

void drawPerson(QPainter& p)
{
    p.setPen(QPen(QColor(40, 60, 120), 0.8));
    p.setBrush(QColor(90, 130, 210));
    p.drawRoundedRect(QRectF(2.5, 9.5, 11, 6), 3, 3);
    p.setBrush(QColor(245, 200, 160));
    p.drawEllipse(QRectF(4.5, 1.5, 7, 7.5));
}

void drawWorkLog(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(Look::WorkLogColour);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.setPen(QPen(QColor(30, 90, 160), 1.0));
    // Gives four lines, at 4.5, 7, 9.5 and 12; the next, 14.5, would lie on the page's lower edge.
    for (double y = 4.5; y < 14; y += 2.5)
        p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

void drawNotes(QPainter& p)
{
    p.setPen(QPen(QColor(120, 100, 20), 0.8));
    p.setBrush(QColor(255, 240, 140));
    // The step from (13.5, 10.5) to (9.5, 14.5) cuts off the lower right corner of the note.
    p.drawPolygon(QPolygonF(
        {QPointF(2.5, 1.5), QPointF(13.5, 1.5), QPointF(13.5, 10.5), QPointF(9.5, 14.5), QPointF(2.5, 14.5)}));
    p.setPen(QPen(QColor(200, 40, 40), 1.4));
    p.drawLine(QPointF(5, 5), QPointF(11, 5));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
}

void drawMoney(QPainter& p)
{
    p.setPen(QPen(QColor(150, 110, 0), 0.9));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    QFont font = p.font();
    // A pixel size follows the painter's scale and does not depend on the screen's resolution, as
    // a point size would.
    font.setPixelSize(10);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("\u20ba"));
}

} // namespace

QImage programPicture(int size)
{
    return support::squarePicture(size, drawPerson);
}

QIcon program()
{
    return support::squareIcon(drawPerson);
}

QList<QIcon> tabIcons()
{
    // The order is a contract with CardTabs, which takes the icons by index: general, work log,
    // notes, fee.
    return {painted(16, drawPerson), painted(16, drawWorkLog), painted(16, drawNotes), painted(16, drawMoney)};
}

QIcon addCustomer()
{
    return painted(24, [](QPainter& p) {
        // Painted first, so that the plus sign lies on top of the person.
        drawPerson(p);
        p.setPen(QPen(QColor(0, 130, 0), 2.2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
}

QIcon deleteCustomer()
{
    return painted(24, [](QPainter& p) {
        drawPerson(p);
        p.setPen(QPen(QColor(200, 0, 0), 2.2));
        p.drawLine(QPointF(9.5, 9.5), QPointF(15, 15));
        p.drawLine(QPointF(15, 9.5), QPointF(9.5, 15));
    });
}

QIcon findCustomer()
{
    return painted(24, [](QPainter& p) {
        p.setPen(QPen(QColor(60, 60, 60), 1.6));
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
        p.setPen(QPen(QColor(120, 70, 20), 2.6, Qt::SolidLine, Qt::RoundCap));
        // The lens has its centre at 6.25 and a radius of 4.25, so its rim crosses the diagonal
        // near 9.26; the handle starts just outside it.
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    });
}

QIcon reminderSettings()
{
    return painted(24, [](QPainter& p) {
        p.setPen(QPen(QColor(90, 30, 110), 0.9));
        p.setBrush(QColor(230, 120, 230));
        p.drawRect(QRectF(2.5, 6.5, 11, 8));
        p.setBrush(QColor(250, 200, 80));
        // Painted after the box, whose top edge at 6.5 it covers, and one unit wider on either
        // side, so that it reads as a lid.
        p.drawRect(QRectF(1.5, 4.5, 13, 3));
        p.setPen(QPen(QColor(200, 40, 40), 1.6));
        p.drawLine(QPointF(8, 4.5), QPointF(8, 14.5));
        QPainterPath bow;
        bow.moveTo(8, 4.5);
        // Both loops start and end at the knot (8, 4.5). The second mirrors the first about x = 8,
        // with its control points in reverse order.
        bow.cubicTo(4, 0, 3, 4, 8, 4.5);
        bow.cubicTo(13, 4, 12, 0, 8, 4.5);
        // Otherwise the loops would be filled with the lid's colour.
        p.setBrush(Qt::NoBrush);
        p.drawPath(bow);
    });
}

QIcon reminder()
{
    return painted(48, [](QPainter& p) {
        p.setPen(QPen(QColor(120, 80, 0), 0.7));
        p.setBrush(QColor(250, 200, 40));
        QPainterPath bell;
        // The outline is symmetric about x = 8: 10/3 and 38/3 add up to 16, as do 14/3 and 34/3.
        // Thirds suit this size, because 48 pixels over 16 units make 3 pixels a unit, and 10/3
        // falls on pixel 10.
        bell.moveTo(10 / 3.0, 12);
        bell.cubicTo(14 / 3.0, 10, 4, 10 / 3.0, 8, 8 / 3.0);
        bell.cubicTo(12, 10 / 3.0, 34 / 3.0, 10, 38 / 3.0, 12);
        // Draws the bell's straight lower edge, back to the starting point at y = 12.
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(8, 40 / 3.0), 4 / 3.0, 4 / 3.0);
        p.drawLine(QPointF(8, 8 / 3.0), QPointF(8, 4 / 3.0));
    });
}

} // namespace customer::Icons
