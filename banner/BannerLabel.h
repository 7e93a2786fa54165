#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QTextLayout>

#include <map>
#include <optional>

class QPainter;

// The banner's message label: one line of text that sizes itself to its text,
// tall enough for all of its ink.
// The text is laid out only when the text or the size changes, and drawn into
// opaque tiles of TileWidth pixels, only those that come on screen, so a long
// message at a large size never becomes one giant picture.
class BannerLabel {
public:
    BannerLabel();

    // Each returns whether the label changed.
    bool setText(const QString& text);
    bool setPointSize(int points);
    void setColours(const QColor& text, const QColor& background);

    QString text() const;
    QColor textColour() const;
    QSize size() const;

    // Draws the part of the label inside visible (window pixels), the label's
    // top-left corner being at topLeft.
    void paint(QPainter& painter, QPoint topLeft, const QRect& visible);
    // Drops the tiles wholly outside [left, right) in label pixels.
    void dropTilesOutside(qint64 left, qint64 right);
    qsizetype tileCount() const;

    // A size of 0 or less shows the text at this size, so it stays readable.
    static constexpr int SmallestPointSize = 8;
    // Larger sizes would only enlarge a crop of one letter beyond the screen.
    static constexpr int LargestPointSize = 1000;
    static constexpr int TileWidth = 512;

private:
    void layOut();
    const QImage& tile(int index);
    QImage renderTile(int index) const;

    QString m_text;
    QFont m_font;
    std::optional<int> m_requestedPointSize; // none while the design-time font holds
    QColor m_textColour = Qt::black;
    QColor m_background = Qt::black;
    QTextLayout m_layout;
    int m_lineTop = 0; // where the line starts below the label's top
    QSize m_size;
    std::map<int, QImage> m_tiles;
};
