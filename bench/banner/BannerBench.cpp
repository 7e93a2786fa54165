// Measures what the banner costs while it scrolls, against a bare window with
// an idle 50 ms timer (the floor). Each case runs in its own process so their
// CPU times do not mix; run it on a 1920x1080 desktop:
//   tests/with-desktop.sh build/bench/banner_bench [runs]
#include "Ayar.h"
#include "BannerSettings.h"
#include "Reklam1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

// Lets start-up and the first painting pass before counting begins, so their cost stays out of the
// figures.
constexpr int SettleMs = 1000;
constexpr int MeasureMs = 20000;
// runCase knows "floor" and "long" by name and runs any other name on the plain defaults; runAll
// looks its results up under these same three names, so a rename has to be made in all three
// places.
const QStringList Cases = {"floor", "defaults", "long"};

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// `field` includes the colon: "VmRSS:" taken off the line "VmRSS:   51200 kB" leaves "51200 kB"
// after trimming, and the part before the blank gives 51200. -1 stands for no figure; runAll's
// pattern accepts digits only, so a -1 ends the whole run with an error.
qint64 statusKilobytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

QString longMessage()
{
    // The phrase has 54 characters: 2047 / 54 is 37, one more makes 38 copies or 2052 characters,
    // and the cut leaves exactly 2047.
    const QString phrase = QStringLiteral("Kavrel Yazılım: büyük indirim, her şey yarı fiyatına! ");
    return phrase.repeated(2047 / phrase.size() + 1).left(2047);
}

// One case in this process: settle, then count CPU time and ticks for 20 s.
int runCase(int argc, char** argv, const QString& name)
{
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reklam.INI"));
    if (name == "long") {
        // This inner object ends with the block, so the long text lives on only in the file saved
        // at `path`.
        BannerSettings settings;
        settings.message = longMessage();
        settings.save(path);
    }
    BannerSettings settings;
    // The order matters on return: the dialog is destroyed first, then the window it holds a
    // reference to or was built with, then the settings handed to both.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TForm2> dialog;
    QTimer idle;
    int ticks = 0;
    if (name == "floor") {
        window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        // Nothing is connected to this timer, so the floor case reports ticks=0.
        idle.start(50);
    } else {
        auto banner = std::make_unique<TForm1>(settings, path);
        dialog = std::make_unique<TForm2>(settings, path, *banner);
        banner->setSettingsDialog(dialog.get());
        QObject::connect(banner->findChild<QTimer*>(QStringLiteral("Timer1")), &QTimer::timeout, [&] { ++ticks; });
        // `banner` is null after this move, so whatever needs it has to be done above.
        window = std::move(banner);
    }
    window->showFullScreen();

    double cpuAtStart = 0;
    int ticksAtStart = 0;
    QElapsedTimer clock;
    // Neither timer can fire before exec() runs. The second is started from within the first, so
    // the 20 s count from the end of settling and both baselines belong to the same moment.
    QTimer::singleShot(SettleMs, Qt::PreciseTimer, [&] {
        cpuAtStart = cpuSeconds();
        ticksAtStart = ticks;
        clock.start();
        QTimer::singleShot(MeasureMs, Qt::PreciseTimer, [&] {
            // runAll reads this line back with its pattern; names, order and number formats must
            // change in both places together.
            std::printf("cpu=%.4f ticks=%d rss=%lld peak=%lld wall=%lld\n", cpuSeconds() - cpuAtStart,
                        ticks - ticksAtStart, statusKilobytes("VmRSS:"), statusKilobytes("VmHWM:"), clock.elapsed());
            QApplication::quit();
        });
    });
    return application.exec();
}

// Sorts its own copy. An even count gives the mean of the middle two: {1, 2, 4, 10} gives 3. There
// must be at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs every case the given number of times, each in a fresh process.
int runAll(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    const QRegularExpression figures(QStringLiteral(R"(cpu=(\S+) ticks=(\d+) rss=(\d+) peak=(\d+) wall=(\d+))"));
    std::map<QString, std::map<QString, std::vector<double>>> results;
    for (int run = 0; run < runs; ++run) {
        for (const QString& name : Cases) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), name});
            // Allows 51 s, which is 30 s more than settling and measuring take. A child that is
            // still running then has printed no figures, so the match below fails and the run
            // ends.
            child.waitForFinished(MeasureMs + SettleMs + 30000);
            const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
            const auto match = figures.match(output);
            if (!match.hasMatch()) {
                std::fprintf(stderr, "case %s gave no figures: %s\n", qPrintable(name), qPrintable(output));
                return 1;
            }
            // The child's line brings its own line break, so the format has none.
            std::printf("run %d %-8s %s", run + 1, qPrintable(name), qPrintable(output));
            std::fflush(stdout);
            // Group 0 is the whole match; the keys below must keep the order of the pattern's
            // groups.
            int field = 1;
            for (const char* key : {"cpu", "ticks", "rss", "peak", "wall"})
                results[name][key].push_back(match.captured(field++).toDouble());
        }
    }
    const double floor = median(results["floor"]["cpu"]);
    const double defaults = median(results["defaults"]["cpu"]);
    const double longText = median(results["long"]["cpu"]);
    std::printf("\nmedians of %d runs over %d s (CPU s, ticks, RSS MB, peak RSS MB)\n", runs, MeasureMs / 1000);
    for (const QString& name : Cases) {
        std::printf("%-8s cpu %.3f  ticks %.0f  rss %.1f  peak %.1f\n", qPrintable(name), median(results[name]["cpu"]),
                    median(results[name]["ticks"]), median(results[name]["rss"]) / 1024,
                    median(results[name]["peak"]) / 1024);
    }
    std::printf("defaults / floor %.2f (target <= 4)\nlong / defaults %.2f (target <= 1.5)\n", defaults / floor,
                longText / defaults);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // "--case" without a name goes on to runAll, where it reads as 0 and so gives one run.
    if (argc > 2 && QByteArray(argv[1]) == "--case")
        return runCase(argc, argv, QString::fromLocal8Bit(argv[2]));
    return runAll(argc, argv);
}
