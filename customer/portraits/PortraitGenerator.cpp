// Draws the three placeholder portraits of the customer card: a woman's head
// and shoulders with hair and earrings, without a face, with a smiling face,
// and smiling with sparkles on the hair and the earrings. The output is kept
// in customer/resources; run again after changing the drawing:
//   portrait_generator customer/resources
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// The shapes below use fixed coordinates in this 85 × 84 space, most of them mirrored about x =
// 42.5. A new size would stretch the background alone.
constexpr QSize PortraitSize(85, 84);

const QColor Skin(241, 201, 165);
const QColor SkinShadow(214, 166, 128);
const QColor Hair(92, 52, 30);
const QColor HairLight(135, 82, 48);
const QColor Dress(150, 40, 72);
const QColor DressShadow(112, 26, 52);
const QColor Gold(232, 184, 48);

void drawBackground(QPainter& painter)
{
    QLinearGradient sky(0, 0, 0, PortraitSize.height());
    sky.setColorAt(0, QColor(226, 234, 242));
    sky.setColorAt(1, QColor(176, 196, 216));
    painter.fillRect(QRect(QPoint(0, 0), PortraitSize), sky);
}

void drawHairBehind(QPainter& painter)
{
    QPainterPath hair;
    // Points on the left and right mirror each other, so each pair of x values adds up to 85, such
    // as 19 and 66; move both together.
    hair.moveTo(42.5, 12);
    hair.cubicTo(16, 12, 17, 40, 19, 58);
    hair.cubicTo(20, 66, 26, 70, 32, 68);
    hair.lineTo(53, 68);
    hair.cubicTo(59, 70, 65, 66, 66, 58);
    hair.cubicTo(68, 40, 69, 12, 42.5, 12);
    painter.fillPath(hair, Hair);
}

void drawShoulders(QPainter& painter)
{
    QPainterPath dress;
    dress.moveTo(2, 84);
    dress.cubicTo(4, 70, 12, 64, 28, 62);
    dress.lineTo(57, 62);
    dress.cubicTo(73, 64, 81, 70, 83, 84);
    dress.closeSubpath();
    QLinearGradient shade(0, 62, 0, 84);
    shade.setColorAt(0, Dress);
    shade.setColorAt(1, DressShadow);
    painter.fillPath(dress, shade);

    // Lies over the dress, so it has to be filled after it.
    QPainterPath neckline; // round neckline showing skin
    neckline.moveTo(33, 62);
    neckline.cubicTo(35, 71, 50, 71, 52, 62);
    neckline.closeSubpath();
    painter.fillPath(neckline, Skin);

    // Spans y 48 to 64: the head, drawn later, hides its top, and its foot overlaps the neckline
    // that starts at 62, leaving no gap.
    painter.fillRect(QRectF(36, 48, 13, 16), Skin); // neck
    // The head reaches down to y 53.5 in the middle and covers part of this strip, so the shadow
    // left over follows the chin.
    painter.fillRect(QRectF(36, 52, 13, 3), SkinShadow); // shadow under the chin
}

void drawHead(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(Skin);
    painter.drawEllipse(QRectF(26, 34, 5, 9)); // ears
    painter.drawEllipse(QRectF(54, 34, 5, 9));
    // Drawn after the ears: the face spans x 29 to 56 and hides their inner edges, leaving 3 units
    // of each ear outside.
    painter.drawEllipse(QPointF(42.5, 36), 13.5, 17.5);
}

// Has to come after drawHead(), since it covers the forehead.
void drawFringe(QPainter& painter)
{
    QPainterPath fringe;
    fringe.moveTo(27, 40);
    fringe.cubicTo(24, 20, 34, 14, 44, 14);
    fringe.cubicTo(55, 14, 62, 22, 58, 40);
    fringe.cubicTo(57, 31, 54, 26, 48, 24);
    fringe.cubicTo(42, 28, 34, 27, 30, 30);
    fringe.cubicTo(28, 33, 28, 36, 27, 40);
    painter.fillPath(fringe, Hair);
    painter.setPen(QPen(HairLight, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree, counter-clockwise from three o'clock: this arc
    // runs from 40° to 130°, over the top.
    painter.drawArc(QRectF(32, 17, 16, 14), 40 * 16, 90 * 16); // sheen
    // This strand and the next are mirror images: 100° to 170° on the left answers 10° to 80° on
    // the right.
    painter.drawArc(QRectF(20, 30, 10, 30), 100 * 16, 70 * 16);
    painter.drawArc(QRectF(55, 30, 10, 30), 10 * 16, 70 * 16);
}

void drawEarrings(QPainter& painter)
{
    painter.setPen(QPen(Gold.darker(130), 0.8));
    painter.setBrush(Gold);
    for (const qreal x : {28.5, 56.5}) {
        // The stud ends at y 45.4 and the drop begins at 45.7; the outline, 0.8 wide, closes the
        // gap between them.
        painter.drawEllipse(QPointF(x, 44), 1.4, 1.4);
        painter.drawEllipse(QPointF(x, 48.5), 2.2, 2.8);
    }
}

void drawFace(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    // The alpha of 90 lets the skin tint the cheeks.
    painter.setBrush(QColor(235, 130, 130, 90)); // cheeks
    painter.drawEllipse(QPointF(34, 44), 3, 2);
    painter.drawEllipse(QPointF(51, 44), 3, 2);

    painter.setBrush(QColor(40, 30, 30));
    painter.drawEllipse(QPointF(37, 38), 1.6, 1.8); // eyes
    painter.drawEllipse(QPointF(48, 38), 1.6, 1.8);
    painter.setBrush(Qt::white);
    // The highlights sit up and to the right in both eyes, not mirrored, as if lit from one side.
    painter.drawEllipse(QPointF(37.5, 37.4), 0.5, 0.5);
    painter.drawEllipse(QPointF(48.5, 37.4), 0.5, 0.5);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Hair, 1.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(33.5, 33, 7, 4), 30 * 16, 120 * 16); // brows
    painter.drawArc(QRectF(44.5, 33, 7, 4), 30 * 16, 120 * 16);

    painter.setPen(QPen(SkinShadow.darker(115), 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(42.5, 40), QPointF(41.5, 44)); // nose
    painter.drawLine(QPointF(41.5, 44), QPointF(43.2, 44.4));

    // Two curves between the same corners enclose the mouth: in the middle the first sags to about
    // y 50.4 and the second to 48.0, which leaves a crescent.
    QPainterPath smile;
    smile.moveTo(37.5, 47);
    smile.cubicTo(39.5, 51.5, 45.5, 51.5, 47.5, 47);
    smile.cubicTo(45, 48.3, 40, 48.3, 37.5, 47);
    painter.setPen(QPen(QColor(180, 50, 60), 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(QColor(200, 70, 80));
    painter.drawPath(smile);
}

// A half-transparent glow under a white four-pointed star. The notches lie 0.22 of the radius from
// the centre on both axes, so a radius of 4.2 gives thin points with notches about 0.9 out; a
// larger factor makes a plumper star.
void drawSparkle(QPainter& painter, QPointF centre, qreal radius)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 250, 200, 150));
    painter.drawEllipse(centre, radius * 0.55, radius * 0.55);
    QPainterPath star;
    star.moveTo(centre.x(), centre.y() - radius);
    star.lineTo(centre.x() + radius * 0.22, centre.y() - radius * 0.22);
    star.lineTo(centre.x() + radius, centre.y());
    star.lineTo(centre.x() + radius * 0.22, centre.y() + radius * 0.22);
    star.lineTo(centre.x(), centre.y() + radius);
    star.lineTo(centre.x() - radius * 0.22, centre.y() + radius * 0.22);
    star.lineTo(centre.x() - radius, centre.y());
    star.lineTo(centre.x() - radius * 0.22, centre.y() - radius * 0.22);
    star.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(star);
}

void drawSparkles(QPainter& painter)
{
    for (const QPointF hair : {QPointF(35, 18), QPointF(55, 22), QPointF(22, 36), QPointF(63, 50), QPointF(23, 60)})
        drawSparkle(painter, hair, 4.2);
    // Follows the drops placed in drawEarrings() at x 28.5 and 56.5, set 1.5 to the right; moving
    // the earrings means moving these too.
    for (const QPointF earring : {QPointF(30, 49), QPointF(58, 49)})
        drawSparkle(painter, earring, 3.6);
}

enum class Variant { NoFace, Smiling, Sparkling };

// Paints from back to front, each step covering part of the earlier ones. The variants share all
// steps up to the earrings, so the pictures line up when one label flashes over another.
QImage portrait(Variant variant)
{
    // A new QImage holds uninitialised pixels, which drawBackground() must fill completely before
    // anything else is drawn.
    QImage image(PortraitSize, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawBackground(painter);
    drawHairBehind(painter);
    drawShoulders(painter);
    drawHead(painter);
    drawFringe(painter);
    drawEarrings(painter);
    if (variant != Variant::NoFace)
        drawFace(painter);
    // Comes last so that the stars lie over hair and earrings; this variant keeps the smiling
    // face.
    if (variant == Variant::Sparkling)
        drawSparkles(painter);
    return image;
}

} // namespace

// Exits with 2 for a wrong number of arguments, 1 when a picture could not be saved and 0 when all
// three were.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: portrait_generator OUTPUT_DIR\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    // The chain stops at the first failed save: later pictures are not drawn, and those already
    // written stay. The folder must exist, as save() does not create it.
    const bool saved = portrait(Variant::NoFace).save(output.filePath("portrait.png"))
                       && portrait(Variant::Smiling).save(output.filePath("portrait-smiling.png"))
                       && portrait(Variant::Sparkling).save(output.filePath("portrait-sparkling.png"));
    return saved ? 0 : 1;
}
