#include "BannerLabel.h"

#include "Ligatures.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLine>

#include <cmath>

namespace {

// Where the glyphs of the laid-out text put ink, from each glyph's own box
// (a glyph run's bounding rectangle is only the line's ascent and descent).
QRectF inkRect(const QTextLayout& layout)
{
    QRectF ink;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            ink |= font.boundingRect(glyphs.at(i)).translated(positions.at(i));
    }
    return ink;
}

} // namespace

BannerLabel::BannerLabel()
    : m_text(QStringLiteral("Kavrel Yazılım"))
    , m_font(support::withoutLigatures(QFont(QStringLiteral("Tahoma"))))
{
    m_font.setPixelSize(27);
    layOut();
}

bool BannerLabel::setText(const QString& text)
{
    if (text == m_text)
        return false;
    m_text = text;
    layOut();
    return true;
}

bool BannerLabel::setPointSize(int points)
{
    if (points == m_requestedPointSize)
        return false;
    m_requestedPointSize = points;
    m_font.setPointSize(points <= 0 ? SmallestPointSize : qMin(points, LargestPointSize));
    layOut();
    return true;
}

void BannerLabel::setColours(const QColor& text, const QColor& background)
{
    if (text == m_textColour && background == m_background)
        return;
    m_textColour = text;
    m_background = background;
    m_tiles.clear();
}

QString BannerLabel::text() const
{
    return m_text;
}

QColor BannerLabel::textColour() const
{
    return m_textColour;
}

QSize BannerLabel::size() const
{
    return m_size;
}

void BannerLabel::paint(QPainter& painter, QPoint topLeft, const QRect& visible)
{
    if (visible.isEmpty())
        return;
    const int firstTile = (visible.left() - topLeft.x()) / TileWidth;
    const int lastTile = (visible.right() - topLeft.x()) / TileWidth;
    for (int index = firstTile; index <= lastTile; ++index) {
        const QImage& image = tile(index);
        const QRect tileRect(topLeft + QPoint(index * TileWidth, 0), image.size());
        const QRect part = tileRect & visible;
        painter.drawImage(part.topLeft(), image, part.translated(-tileRect.topLeft()));
    }
}

void BannerLabel::dropTilesOutside(qint64 left, qint64 right)
{
    std::erase_if(m_tiles, [&](const auto& entry) {
        const qint64 tileLeft = qint64(entry.first) * TileWidth;
        return tileLeft + TileWidth <= left || tileLeft >= right;
    });
}

qsizetype BannerLabel::tileCount() const
{
    return qsizetype(m_tiles.size());
}

void BannerLabel::layOut()
{
    m_tiles.clear();
    m_layout.clearLayout();
    m_layout.setText(m_text);
    m_layout.setFont(m_font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0);
    m_layout.endLayout();
    // Marks above capitals ("İ", "Ü", "Ğ") and some descenders reach beyond
    // the font's ascent and descent: the label grows to the ink, with a pixel
    // to spare for antialiasing, and the line moves down by what stands above.
    const int lineHeight = QFontMetrics(m_font).height();
    const QRectF ink = inkRect(m_layout);
    const int top = int(std::floor(qMin(ink.top(), 0.0))) - 1;
    const int bottom = int(std::ceil(qMax(ink.bottom(), qreal(lineHeight)))) + 1;
    m_lineTop = -top;
    m_size = QSize(int(std::ceil(line.naturalTextWidth())), bottom - top);
}

const QImage& BannerLabel::tile(int index)
{
    auto found = m_tiles.find(index);
    if (found == m_tiles.end())
        found = m_tiles.emplace(index, renderTile(index)).first;
    return found->second;
}

QImage BannerLabel::renderTile(int index) const
{
    const int left = index * TileWidth;
    QImage image(qMin(TileWidth, m_size.width() - left), m_size.height(), QImage::Format_RGB32);
    image.fill(m_background);
    QPainter painter(&image);
    painter.setPen(m_textColour);
    // Only the characters near the tile, with a margin of one line height for
    // letters that reach beyond their advance.
    const QTextLine line = m_layout.lineAt(0);
    const int from = line.xToCursor(left - m_size.height());
    const int to = line.xToCursor(left + TileWidth + m_size.height());
    for (const QGlyphRun& run : m_layout.glyphRuns(from, to - from))
        painter.drawGlyphRun(QPointF(-left, m_lineTop), run);
    return image;
}
