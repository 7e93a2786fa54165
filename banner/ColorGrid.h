#pragma once

#include <QWidget>

// The 16 palette colours as 8 columns by 2 rows. A left click picks the
// foreground (text) colour, any other button the background; dragging picks
// the square under the pointer until the button is released. Both choices
// are marked. Used with the mouse only: it never takes the focus.
class ColorGrid : public QWidget {
    Q_OBJECT

public:
    explicit ColorGrid(QWidget* parent = nullptr);

    int foregroundIndex() const;
    int backgroundIndex() const;
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);
    QRect cellRect(int index) const;

signals:
    void foregroundChanged(int index);
    void backgroundChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int indexAt(QPoint point) const;
    void pick(QPoint point);
    void paintMark(QPainter& painter, int index, const QString& mark) const;

    static constexpr int Columns = 8;
    static constexpr int Rows = 2;

    int m_foreground = 11;
    int m_background = 0;
    Qt::MouseButton m_pickingWith = Qt::NoButton;
};
