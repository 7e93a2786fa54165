// How long a settings file that is no settings file at all takes to load
// (the banner then starts on its defaults), beside one read and decode of
// the same megabyte: the floor any reading of the file pays.
//   build/bench/bench_settings_file [runs]
#include "BannerSettings.h"
#include "Cp1254.h"
#include "GarbageFiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reklam.INI"));
    std::printf("1 MB of garbage, medians of %d runs (ms)\n%-16s %10s %14s %8s\n", runs, "", "load", "read+decode",
                "ratio");
    for (const GarbageFile& garbage : garbageFiles()) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(garbage.bytes) != garbage.bytes.size())
            return 1;
        file.close();
        const double load = medianMs(runs, [&] { BannerSettings::load(path); });
        const double read = medianMs(runs, [&] { Cp1254::decode(readAll(path)); });
        std::printf("%-16s %10.1f %14.1f %8.2f\n", garbage.name, load, read, load / read);
    }
    return 0;
}
