// No ligature joins letters in either program: an "fi" ligature drops the
// dot of the i, which in Turkish is another letter.
#include "GuardedApplication.h"
#include "Ligatures.h"

#include <QGlyphRun>
#include <QLabel>
#include <QTest>
#include <QTextLayout>

namespace {

qsizetype glyphCount(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    qsizetype count = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        count += run.glyphIndexes().size();
    return count;
}

} // namespace

class tst_Ligatures : public QObject {
    Q_OBJECT
private slots:
    void oneGlyphPerLetter_data();
    void oneGlyphPerLetter();
};

void tst_Ligatures::oneGlyphPerLetter_data()
{
    QTest::addColumn<QFont>("face");
    QTest::addColumn<QString>("text");
    QFont banner(QStringLiteral("Tahoma"));
    banner.setPointSize(80);
    QFont window(QStringLiteral("MS Sans Serif"));
    window.setPointSize(8);
    QFont reminder(QStringLiteral("Times New Roman"));
    reminder.setPixelSize(40);
    reminder.setBold(true);
    for (const QString& text :
         {QStringLiteral("fi"), QStringLiteral("ffi"), QStringLiteral("fl"), QStringLiteral("fiyatlı")}) {
        QTest::addRow("banner face, %ls", qUtf16Printable(text)) << banner << text;
        QTest::addRow("window face, %ls", qUtf16Printable(text)) << window << text;
        QTest::addRow("reminder face, %ls", qUtf16Printable(text)) << reminder << text;
    }
}

// Drawn by hand (the banner) or by a widget that sets only its face.
void tst_Ligatures::oneGlyphPerLetter()
{
    QFETCH(QFont, face);
    QFETCH(QString, text);
    QCOMPARE(glyphCount(support::withoutLigatures(face), text), text.size());
    QLabel label;
    label.setFont(face);
    QCOMPARE(glyphCount(label.font(), text), text.size());
}

int main(int argc, char* argv[])
{
    support::GuardedApplication application(argc, argv);
    tst_Ligatures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Ligatures.moc"
