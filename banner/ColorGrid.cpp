/*
 * Draws the palette as a grid and turns mouse presses and drags into a text or background colour.
 * A press remembers its button, and moves reuse it until that button is released. Picks go through
 * the same setters other code calls, so both repaint the grid and emit the change signal.
 */
#include "ColorGrid.h"

#include "BannerSettings.h"

#include <QMouseEvent>
#include <QPainter>

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

int ColorGrid::foregroundIndex() const
{
    return m_foreground;
}

int ColorGrid::backgroundIndex() const
{
    return m_background;
}

void ColorGrid::setForegroundIndex(int index)
{
    // An unchanged index ends here, so dragging within one square emits nothing more. The index
    // must be 0 to 15, since painting looks it up in the palette.
    if (index == m_foreground)
        return;
    m_foreground = index;
    update();
    emit foregroundChanged(index);
}

void ColorGrid::setBackgroundIndex(int index)
{
    if (index == m_background)
        return;
    m_background = index;
    update();
    emit backgroundChanged(index);
}

QRect ColorGrid::cellRect(int index) const
{
    // Multiplying before dividing makes neighbours share an edge at any width: at 100 pixels the
    // column edges are 0, 12, 25, 37. At 168 by 40, index 11 is column 3, row 1, so its cell
    // starts at (63, 20) and is 21 by 20.
    const int column = index % Columns;
    const int row = index / Columns;
    const int left = column * width() / Columns;
    const int top = row * height() / Rows;
    return QRect(left, top, (column + 1) * width() / Columns - left, (row + 1) * height() / Rows - top);
}

void ColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int index = 0; index < BannerSettings::PaletteSize; ++index) {
        const QRect cell = cellRect(index);
        painter.fillRect(cell, BannerSettings::paletteColour(index));
        painter.setPen(palette().color(QPalette::Mid));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // shrinking.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    const bool same = m_foreground == m_background;
    paintMark(painter, m_foreground, same ? QStringLiteral("FB") : QStringLiteral("FG"));
    if (!same)
        paintMark(painter, m_background, QStringLiteral("BG"));
}

void ColorGrid::paintMark(QPainter& painter, int index, const QString& mark) const
{
    const QColor colour = BannerSettings::paletteColour(index);
    painter.setPen(colour.lightness() > 128 ? Qt::black : Qt::white);
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    painter.drawText(cellRect(index), Qt::AlignCenter, mark);
}

void ColorGrid::mousePressEvent(QMouseEvent* event)
{
    // Kept because a move event's own button() is NoButton. A second button pressed during a drag
    // takes over.
    m_pickingWith = event->button();
    pick(event->position().toPoint());
}

void ColorGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pickingWith != Qt::NoButton)
        pick(event->position().toPoint());
}

void ColorGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == m_pickingWith)
        m_pickingWith = Qt::NoButton;
}

int ColorGrid::indexAt(QPoint point) const
{
    // Searches the painted rectangles, so a hit matches what is seen despite rounding. A drag
    // beyond the widget finds no cell and gives -1.
    for (int index = 0; index < BannerSettings::PaletteSize; ++index) {
        if (cellRect(index).contains(point))
            return index;
    }
    return -1;
}

void ColorGrid::pick(QPoint point)
{
    const int index = indexAt(point);
    if (index < 0)
        return;
    if (m_pickingWith == Qt::LeftButton)
        setForegroundIndex(index);
    else
        setBackgroundIndex(index);
}
