// The faces the windows ask for, as the programs resolve them: Turkish
// letters must sit in their cells like the Latin letters they are built on,
// and bold must be bold. Rendered offscreen through fontconfig.
#include "FontSubstitutes.h"
#include "TextCanvas.h"

#include <QFontInfo>

#include <QFontMetrics>
#include <QTest>

namespace {

// Every face, size and weight the two programs draw text in.
void addFaces()
{
    QTest::addColumn<QFont>("font");
    const auto add = [](const char* tag, const QString& family, int pixelSize, int pointSize, bool bold) {
        QFont font(family);
        if (pixelSize > 0)
            font.setPixelSize(pixelSize);
        else
            font.setPointSize(pointSize);
        font.setBold(bold);
        QTest::newRow(tag) << font;
    };
    add("window font", QStringLiteral("MS Sans Serif"), 0, 8, false);
    add("labels and editing buttons", QStringLiteral("MS Sans Serif"), 0, 8, true);
    add("name label", QStringLiteral("Tahoma"), 0, 8, true);
    add("banner", QStringLiteral("Tahoma"), 27, 0, false);
    add("reminder days", QStringLiteral("MS Sans Serif"), 13, 0, true);
    add("reminder birthday", QStringLiteral("MS Sans Serif"), 16, 0, true);
    add("reminder name", QStringLiteral("MS Sans Serif"), 20, 0, true);
    add("reminder phone", QStringLiteral("Times New Roman"), 16, 0, true);
    add("reminder title", QStringLiteral("Times New Roman"), 40, 0, true);
}

// The columns from the leftmost to the rightmost inked one.
QPair<int, int> inkColumns(const QImage& image)
{
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] >= 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

qint64 inkAmount(const QImage& image)
{
    qint64 amount = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            amount += line[x];
    }
    return amount;
}

// The Latin letter each Turkish letter is drawn on.
QChar baseLetter(QChar letter)
{
    if (letter == QChar(0x0131)) // dotless i
        return QLatin1Char('i');
    const QString decomposed = letter.decomposition();
    return decomposed.isEmpty() ? letter : decomposed.at(0);
}

const QString sample = QStringLiteral("İsim Işık ŞĞÜÖÇ ığüşöç");

} // namespace

class tst_Fonts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { support::installFontSubstitutes(); }

    // The free faces chosen for the Windows ones, whatever the machine's font
    // configuration would pick for a name it does not have.
    void facesResolveToTheirSubstitutes_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("Tahoma") << "Tahoma"
                                << "DejaVu Sans Condensed";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                       << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman"
                                         << "Liberation Serif";
    }
    void facesResolveToTheirSubstitutes()
    {
        QFETCH(QString, asked);
        QFETCH(QString, drawn);
        QCOMPARE(QFontInfo(QFont(asked)).family(), drawn);
    }

    void turkishLettersSitLikeTheirBase_data() { addFaces(); }
    void turkishLettersSitLikeTheirBase()
    {
        QFETCH(QFont, font);
        const QFontMetrics metrics(font);
        for (const QChar letter : sample) {
            const QChar base = baseLetter(letter);
            if (base == letter)
                continue;
            // The same advance, and the ink starting and ending where the
            // base letter's does (a mark may not widen it by more than a pixel).
            QVERIFY2(qAbs(metrics.horizontalAdvance(letter) - metrics.horizontalAdvance(base)) <= 1,
                     qPrintable(QStringLiteral("advance of %1").arg(letter)));
            const auto turkish = inkColumns(renderOnCanvas(font, letter));
            const auto latin = inkColumns(renderOnCanvas(font, base));
            QVERIFY2(qAbs(turkish.first - latin.first) <= 1 && qAbs(turkish.second - latin.second) <= 1,
                     qPrintable(QStringLiteral("ink of %1: %2..%3, of %4: %5..%6")
                                    .arg(letter)
                                    .arg(turkish.first)
                                    .arg(turkish.second)
                                    .arg(base)
                                    .arg(latin.first)
                                    .arg(latin.second)));
        }
    }

    void boldIsHeavier_data() { addFaces(); }
    void boldIsHeavier()
    {
        QFETCH(QFont, font);
        QFont regular = font;
        regular.setBold(false);
        QFont bold = font;
        bold.setBold(true);
        const qint64 regularInk = inkAmount(renderOnCanvas(regular, sample));
        const qint64 boldInk = inkAmount(renderOnCanvas(bold, sample));
        QVERIFY2(boldInk * 10 >= regularInk * 12,
                 qPrintable(QStringLiteral("regular %1, bold %2").arg(regularInk).arg(boldInk)));
    }
};

QTEST_MAIN(tst_Fonts)
#include "tst_Fonts.moc"
