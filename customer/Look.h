#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// The faces, sizes and colours the windows of BriloPro share, named once.
namespace customer::Look {

// The faces as the windows name them; the substitutes the programs install
// at start-up resolve each to a free face that draws Turkish letters right.
inline const QString SansFace = QStringLiteral("MS Sans Serif");
inline const QString NameFace = QStringLiteral("Tahoma");
inline const QString SerifFace = QStringLiteral("Times New Roman");
// The size of every text of the main window and the settings dialog.
constexpr int PointSize = 8;

// The substitute faces draw the marks of capitals such as "İ" and "Ü" above
// their stated ascent: a label leaves this many pixels above its text.
// The reminder's large texts reach higher than the 8-point labels.
constexpr int AccentRoom = 2;
constexpr int LargeAccentRoom = 3;

// The maker's disabled caption at the foot of the card and the settings dialog.
inline const QString MakerCaption = QStringLiteral("Kavrel");
// The light cyan of the work log, on its tab and in its icon.
constexpr QColor WorkLogColour(207, 250, 254);

// `face` at the windows' size.
QFont font(const QString& face = SansFace);
QFont boldFont(const QString& face = SansFace);
QFont italicFont(const QString& face = SansFace);
// The reminder's texts, sized in pixels.
QFont boldPixelFont(const QString& face, int pixelSize);

// Fills a text field with `colour`.
void setBase(QWidget* widget, const QColor& colour);

// A label on `parent` sized to its text, whose text starts at `textTopLeft`
// with `accentRoom` pixels kept free above it.
QLabel* addLabel(QWidget* parent, const QString& text, const QFont& font, QPoint textTopLeft,
                 int accentRoom = AccentRoom);

} // namespace customer::Look
