/*
 * Builds the windows' shared fonts, field backgrounds and labels; boldFont and italicFont start
 * from font(), so they keep its point size.
 */
#include "Look.h"

#include <QLabel>

namespace customer::Look {

QFont font(const QString& face)
{
    return QFont(face, PointSize);
}

QFont boldFont(const QString& face)
{
    QFont bold = font(face);
    bold.setBold(true);
    return bold;
}

QFont italicFont(const QString& face)
{
    QFont italic = font(face);
    italic.setItalic(true);
    return italic;
}

QFont boldPixelFont(const QString& face, int pixelSize)
{
    QFont bold(face);
    bold.setPixelSize(pixelSize);
    bold.setBold(true);
    return bold;
}

void setBase(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

QLabel* addLabel(QWidget* parent, const QString& text, const QFont& font, QPoint textTopLeft, int accentRoom)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setContentsMargins(0, accentRoom, 0, 0);
    // With textTopLeft (10, 20) and accentRoom 2, the label sits at (10, 18) and its top margin
    // brings the text back down to 20.
    label->move(textTopLeft - QPoint(0, accentRoom));
    label->adjustSize();
    return label;
}

} // namespace customer::Look
