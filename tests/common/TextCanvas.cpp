/*
 * Draws one line of text into an image sized from the font's own metrics.
 */
#include "TextCanvas.h"

#include <QFontMetrics>
#include <QPainter>

QImage renderOnCanvas(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(font);
    const int room = metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * room, 3 * room, QImage::Format_Grayscale8);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // drawText takes the baseline, so adding the ascent puts the line's top at y = room.
    painter.drawText(room, room + metrics.ascent(), text);
    return image;
}
