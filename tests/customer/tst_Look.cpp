#include "Look.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace customer;

// The labels of the windows keep room above their text for the marks that
// the substitute faces draw above their stated ascent: no pixel of the
// capitals' dots and rings may be cut off at the label's top edge.
class tst_Look : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void labelShowsWholeCapitals_data();
    void labelShowsWholeCapitals();
};

namespace {

const QString accentedCapitals = QStringLiteral("İÜÖĞŞÇ İsim Ücret");

// Pixels that differ from the label's background.
int inkPixels(QLabel& label)
{
    const QImage image = label.grab().toImage();
    const QRgb background = label.palette().color(label.backgroundRole()).rgb();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    return ink;
}

} // namespace

void tst_Look::cleanup()
{
    support::verifyNoWindowLeftOpen();
}

void tst_Look::labelShowsWholeCapitals_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<int>("accentRoom");
    QTest::newRow("card caption") << Look::boldFont() << Look::AccentRoom;
    QTest::newRow("name caption") << Look::boldFont(Look::NameFace) << Look::AccentRoom;
    QTest::newRow("picture caption") << Look::italicFont() << Look::AccentRoom;
    QTest::newRow("maker caption") << Look::font() << Look::AccentRoom;
    QTest::newRow("reminder days") << Look::boldPixelFont(Look::SansFace, 13) << Look::LargeAccentRoom;
    QTest::newRow("reminder name") << Look::boldPixelFont(Look::SansFace, 20) << Look::LargeAccentRoom;
    QTest::newRow("reminder phone") << Look::boldPixelFont(Look::SerifFace, 16) << Look::LargeAccentRoom;
    QTest::newRow("reminder title") << Look::boldPixelFont(Look::SerifFace, 40) << Look::LargeAccentRoom;
}

void tst_Look::labelShowsWholeCapitals()
{
    QFETCH(QFont, font);
    QFETCH(int, accentRoom);
    QWidget parent;
    QLabel* label = Look::addLabel(&parent, accentedCapitals, font, QPoint(8, 20), accentRoom);
    QCOMPARE(label->pos(), QPoint(8, 20 - accentRoom)); // the text, not the box, stands where asked

    // The same text with room to spare shows every pixel of it.
    QLabel roomy(accentedCapitals);
    roomy.setFont(font);
    roomy.setContentsMargins(0, 3 * accentRoom + font.pixelSize() / 2 + 8, 0, 0);
    roomy.adjustSize();
    QCOMPARE(inkPixels(*label), inkPixels(roomy));
}

QTEST_MAIN(tst_Look)
#include "tst_Look.moc"
