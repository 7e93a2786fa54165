#include "Ayar.h"
#include "BannerSettings.h"
#include "Reklam1.h"
#include "WindowsLeftOpen.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// The banner on a real X screen: it covers the screen in the background
// colour, and the text colour appears only where the settings put the text.
class tst_BannerScreen : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void coversScreenWithTextWhereSettingsPutIt();
};

namespace {

struct ScreenCheck {
    int textPixels = 0;
    int textPixelsOutsideLabel = 0;
    int otherPixelsOutsideLabel = 0;
};

ScreenCheck inspect(const QImage& screen, const QRect& label, QRgb text, QRgb background)
{
    ScreenCheck check;
    for (int y = 0; y < screen.height(); y += 2) {
        for (int x = 0; x < screen.width(); x += 2) {
            const QRgb pixel = screen.pixel(x, y) & 0xFFFFFF;
            const bool inLabel = label.contains(x, y);
            check.textPixels += pixel == (text & 0xFFFFFF);
            check.textPixelsOutsideLabel += !inLabel && pixel == (text & 0xFFFFFF);
            check.otherPixelsOutsideLabel += !inLabel && pixel != (background & 0xFFFFFF);
        }
    }
    return check;
}

} // namespace

void tst_BannerScreen::cleanup()
{
    support::verifyNoWindowLeftOpen();
}

void tst_BannerScreen::coversScreenWithTextWhereSettingsPutIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reklam.INI"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Ayarlar]\r\nMesaj=HHHH\r\nFRenk=11\r\nBRenk=4\r\nFBoy=100\r\nHiz=20\r\nAdim=0\r\nDurum=3\r\n");
    file.close();

    BannerSettings settings;
    TForm1 form1(settings, path);
    TForm2 form2(settings, path, form1);
    form1.setSettingsDialog(&form2);
    form1.showFullScreen();
    QVERIFY(QTest::qWaitForWindowActive(&form1));
    QScreen* screen = QGuiApplication::primaryScreen();
    QTRY_COMPARE(form1.frameGeometry(), screen->geometry());
    // A step of 0 holds the text where the first tick put it, at X = 500.
    QTRY_COMPARE(form1.labelGeometry().left(), 500);
    // Altta: "Uygula" puts the text's bottom on the screen's bottom.
    form1.apply();
    const QRect label = form1.labelGeometry();
    QCOMPARE(label.bottom(), screen->geometry().bottom());

    const QRgb yellow = qRgb(255, 255, 0);
    const QRgb navy = qRgb(0, 0, 128);
    ScreenCheck check;
    const auto settled = [&] {
        check = inspect(screen->grabWindow(0).toImage(), label, yellow, navy);
        return check.textPixels > 1000 && check.textPixelsOutsideLabel == 0 && check.otherPixelsOutsideLabel == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 5000);
    QVERIFY(check.textPixels > 1000);
    QCOMPARE(check.textPixelsOutsideLabel, 0);
    QCOMPARE(check.otherPixelsOutsideLabel, 0);
}

QTEST_MAIN(tst_BannerScreen)
#include "tst_BannerScreen.moc"
