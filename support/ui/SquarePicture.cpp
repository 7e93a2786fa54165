/*
 * Paints one drawing into square images; squareIcon() runs it afresh at each of five sizes instead
 * of scaling one bitmap.
 */
#include "SquarePicture.h"

#include <QPainter>
#include <QPixmap>

namespace support {

QImage squarePicture(int size, const std::function<void(QPainter&)>& draw)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At size 24 the factor is 1.5: a point at 8 lands on pixel 12.
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return image;
}

QIcon squareIcon(const std::function<void(QPainter&)>& draw)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(squarePicture(size, draw)));
    return icon;
}

} // namespace support
