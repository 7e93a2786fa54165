#include "BenchFigures.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace BenchFigures {

namespace {

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double once(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

void runShell(const QString& file, const QString& sql)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("sqlite3"), {file, sql});
    process.waitForFinished(-1);
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace

double timed(int repeats, const std::function<void()>& work)
{
    std::vector<double> samples;
    for (int i = 0; i < repeats; ++i)
        samples.push_back(once(work));
    return median(samples);
}

double shell(int repeats, const QString& file, const QString& sql)
{
    return timed(repeats, [&] { runShell(file, sql); });
}

Medians sideBySide(int repeats, const std::function<void()>& work, const QString& file, const QString& sql)
{
    std::vector<double> ours, shell;
    for (int i = 0; i < repeats; ++i) {
        ours.push_back(once(work));
        shell.push_back(once([&] { runShell(file, sql); }));
    }
    return {median(ours), median(shell)};
}

void printRow(const QString& what, Medians medians, const QString& target)
{
    out() << QStringLiteral("  %1 %2 ms   shell %3 ms   ratio %4   (%5)")
                 .arg(what, -34)
                 .arg(medians.ours, 9, 'f', 2)
                 .arg(medians.shell, 9, 'f', 2)
                 .arg(medians.shell > 0 ? medians.ours / medians.shell : 0.0, 5, 'f', 2)
                 .arg(target)
          << Qt::endl;
}

void printLine(const QString& text)
{
    out() << text << Qt::endl;
}

} // namespace BenchFigures
