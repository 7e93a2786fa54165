// Figures for the customer pictures: decoding a 1920 x 1080 24-bit picture,
// moving between customers that each have one in the main window (move +
// decode + display), adding a phone's 12-megapixel JPEG to a customer in the
// main window beside Qt's plain load of the same file, and what the 100 ms
// portrait timer costs while the main window sits idle.
// Usage: PicturesBench [idle seconds, default 20]
#include "BitmapDecoder.h"
#include "DBImage.h"
#include "Dialogs.h"
#include "Menu.h"
#include "Store.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using data::BitmapDecoder;

namespace {

constexpr int Repeats = 31;

double medianMilliseconds(const std::function<void()>& step)
{
    std::vector<double> times;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + Repeats / 2, times.end());
    return times[Repeats / 2];
}

QImage photo(int seed)
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + seed) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF);
    }
    return image;
}

void measureDecodeAndPaint()
{
    const QByteArray column = BitmapDecoder::encodeColumn(photo(0));
    QImage decoded;
    std::printf("decode 1920x1080 24-bit (%lld bytes): median %.2f ms\n", static_cast<long long>(column.size()),
                medianMilliseconds([&] { decoded = BitmapDecoder::decodeColumn(column); }));

    QImage target(113, 129, QImage::Format_RGB32);
    std::printf("paint it unscaled and centred into 113x129: median %.3f ms\n", medianMilliseconds([&] {
                    QPainter painter(&target);
                    painter.drawImage(QPoint((113 - 1920) / 2, (129 - 1080) / 2), decoded);
                }));
}

// The main window over customers who each have a picture, as the user sees
// it: Down / Up in the name grid moves the row, the key's release refreshes
// the picture area and the status bar, and the event loop repaints.
class MainWindowFixture {
public:
    MainWindowFixture(int customers, bool withPictures)
    {
        customer::Store::createTables(m_dir.path());
        {
            customer::TMenu1 filler(m_dir.path());
            data::Table& table = *filler.Table1();
            for (int i = 0; i < customers; ++i) {
                table.append();
                table.setAsString(customer::VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(i));
                if (withPictures)
                    table.setBlob(customer::VeriColumn::Resim, BitmapDecoder::encodeBitmapFile(photo(i)));
                table.post();
            }
        }
        m_menu = std::make_unique<customer::TMenu1>(m_dir.path());
        m_menu->show();
        QApplication::processEvents();
        m_grid = m_menu->findChild<QWidget*>(QStringLiteral("DBGrid1"));
        // The birthday scan of the first showing leaves the last row current.
        m_menu->Table1()->first();
        pressAndRelease(Qt::Key_Up);
    }

    void pressAndRelease(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(m_grid, &release);
        QApplication::processEvents();
    }

    customer::TMenu1& menu() const { return *m_menu; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<customer::TMenu1> m_menu;
    QWidget* m_grid = nullptr;
};

void measureRowMove()
{
    MainWindowFixture fixture(4, true);
    const data::Table& table = *fixture.menu().Table1();
    const auto* dbImage1 = fixture.menu().findChild<dbcontrols::DBImage*>(QStringLiteral("DBImage1"));
    bool atFirst = true;
    const double median = medianMilliseconds([&] {
        fixture.pressAndRelease(atFirst ? Qt::Key_Down : Qt::Key_Up);
        atFirst = !atFirst;
    });
    if (table.recNo() != (atFirst ? 1 : 2) || dbImage1->picture().size() != QSize(1920, 1080) || !dbImage1->isVisible())
        std::printf("row move did not show the customer's picture\n");
    std::printf("main window, Down/Up in the name grid over customers with 1920x1080 24-bit pictures\n"
                "  (row move + decode + display): median %.2f ms (target < 25 ms)\n",
                median);
}

// A phone's 12-megapixel photo: smooth light with sensor noise, which is
// what makes a real one several MB and slow to decode in full. Made once.
QString phonePhoto()
{
    const QString path = QStringLiteral("/tmp/brilopro-bench/foto-12mp.jpg");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(QStringLiteral("/tmp/brilopro-bench"));
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 27) - 16;
            line[x] = qRgb(std::clamp(x / 16 + grain, 0, 255), std::clamp(y / 12 + grain, 0, 255),
                           std::clamp(128 + grain, 0, 255));
        }
    }
    image.save(path, "jpeg", 92);
    return path;
}

// From the file chosen in the dialog to the card showing it: the handler of
// "Resim Ekle" (read, turn, fit, store in the row) and the repaint after it.
void measurePhotoAdded()
{
    const QString path = phonePhoto();
    const double plainLoad = medianMilliseconds([&] { QImage loaded(path); });
    MainWindowFixture fixture(1, false);
    customer::TMenu1& menu = fixture.menu();
    const auto* dbImage1 = menu.findChild<dbcontrols::DBImage*>(QStringLiteral("DBImage1"));
    support::Dialogs::answerInstead(true);
    bool shown = true;
    const double added = medianMilliseconds([&] {
        support::Dialogs::queueFileName(path);
        menu.findChild<QAction*>(QStringLiteral("ResimEkle1"))->trigger(); // "Resim Ekle"
        QApplication::processEvents();
        shown = shown && dbImage1->isVisible() && dbImage1->picture().size() == QSize(113, 84);
        menu.Table1()->cancel();
    });
    support::Dialogs::answerInstead(false);
    if (!shown)
        std::printf("the photo added did not show on the card\n");
    std::printf("a phone's 12-megapixel JPEG (4000x3000, %lld bytes) added to a customer and shown, fitted to 113x84:\n"
                "  median %.1f ms (target < 1000 ms); Qt's plain load of the same file: median %.1f ms\n",
                static_cast<long long>(QFileInfo(path).size()), added, plainLoad);
}

double processCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The main window left alone on a customer without a picture: the portrait
// timer ticks and the flashes repaint.
void measureIdleAnimation(int seconds)
{
    MainWindowFixture fixture(1, false);
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, qApp, &QApplication::quit);
    QApplication::exec();
    const double cpu = processCpuSeconds() - cpuBefore;
    std::printf("idle main window with the portrait animation over %.1f s: %.3f s CPU = %.3f %% of a core"
                " (target < 0.5 %%)\n",
                wall.elapsed() / 1e3, cpu, 100.0 * cpu / (wall.elapsed() / 1e3));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    measureDecodeAndPaint();
    measureRowMove();
    measurePhotoAdded();
    measureIdleAnimation(idleSeconds);
    return 0;
}
