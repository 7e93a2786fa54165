// The banner's label holds every pixel of its text's ink: the marks above
// Turkish capitals and the descenders, at any size the settings allow.
#include "BannerLabel.h"
#include "TextCanvas.h"
#include "WindowsLeftOpen.h"

#include <QPainter>
#include <QTest>

namespace {

const QString message = QStringLiteral("İNDİRİM Ğ ÜÖ gjyşçğ");

bool inked(const QImage& image, int row)
{
    const uchar* line = image.constScanLine(row);
    return std::any_of(line, line + image.width(), [](uchar value) { return value > 0; });
}

// The number of image rows with any ink (white text on black).
int inkedRows(const QImage& image)
{
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        rows += inked(image, y);
    return rows;
}

QFont tahoma(int pointSize)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(pointSize);
    return font;
}

QImage labelRendering(const QString& text, int pointSize)
{
    BannerLabel label;
    label.setColours(Qt::white, Qt::black);
    label.setText(text);
    label.setPointSize(pointSize);
    QImage image(label.size(), QImage::Format_Grayscale8);
    QPainter painter(&image);
    label.paint(painter, QPoint(0, 0), image.rect());
    return image;
}

} // namespace

class tst_BannerLabel : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { support::verifyNoWindowLeftOpen(); }

    void holdsAllOfTheInk_data()
    {
        QTest::addColumn<int>("pointSize");
        for (int size : {1, 8, 20, 72, 300, 1000})
            QTest::addRow("%d pt", size) << size;
    }
    void holdsAllOfTheInk()
    {
        QFETCH(int, pointSize);
        // Ink cut off at an edge would touch it; a glyph run drawn at another
        // subpixel offset than free text may differ by one faint row.
        const QImage label = labelRendering(message, pointSize);
        QVERIFY(!inked(label, 0));
        QVERIFY(!inked(label, label.height() - 1));
        QVERIFY(qAbs(inkedRows(label) - inkedRows(renderOnCanvas(tahoma(pointSize), message))) <= 1);
    }

    void marksStandAboveTheCapitals()
    {
        // The dot of "İ" and the marks of "Ğ", "Ü", "Ö" are ink above the
        // plain capitals: the label shows more rows than "INDIRIM G UO" needs.
        QVERIFY(inkedRows(labelRendering(QStringLiteral("İNDİRİM Ğ ÜÖ"), 20))
                > inkedRows(labelRendering(QStringLiteral("INDIRIM G UO"), 20)));
    }
};

QTEST_MAIN(tst_BannerLabel)
#include "tst_BannerLabel.moc"
