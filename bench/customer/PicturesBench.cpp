// Figures for the customer pictures: decoding a 1920 x 1080 24-bit picture,
// moving between customers that each have one (move + decode + paint of the
// picture control), and what the 100 ms portrait timer costs while idle.
// Usage: PicturesBench [idle seconds, default 20]
#include "BitmapDecoder.h"
#include "DBImage.h"
#include "PictureArea.h"
#include "Store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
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

void measureRowMove()
{
    QTemporaryDir dir;
    customer::Store::createTables(dir.path());
    QWidget window;
    data::Table* table = customer::Store::createTable1(&window, dir.path());
    table->open();
    for (int i = 0; i < 2; ++i) {
        table->append();
        table->setAsString(customer::VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(i));
        table->setBlob(customer::VeriColumn::Resim, BitmapDecoder::encodeBitmapFile(photo(i)));
        table->post();
    }
    table->first();
    auto* image = new dbcontrols::DBImage(&window);
    image->setGeometry(0, 0, 113, 129);
    image->bind(table, customer::VeriColumn::Resim);
    window.show();
    QApplication::processEvents();
    bool atFirst = true;
    std::printf("row move + decode + paint, 1920x1080 24-bit per customer: median %.2f ms\n",
                medianMilliseconds([&] {
                    atFirst ? table->next() : table->first();
                    atFirst = !atFirst;
                    image->repaint();
                }));
}

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

void measureIdleAnimation(int seconds)
{
    PictureArea area;
    area.show();
    QApplication::processEvents();
    const double cpuBefore = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, qApp, &QApplication::quit);
    QApplication::exec();
    const double cpu = processCpuSeconds() - cpuBefore;
    std::printf("idle portrait animation over %.1f s: %.3f s CPU = %.3f %% of a core\n", wall.elapsed() / 1e3, cpu,
                100.0 * cpu / (wall.elapsed() / 1e3));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    measureDecodeAndPaint();
    measureRowMove();
    measureIdleAnimation(idleSeconds);
    return 0;
}
