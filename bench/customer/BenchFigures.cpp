/*
 * Times work done in this process, by itself or in turns with a sqlite3 or psql child process, and
 * prints the results as aligned rows. Each wall-clock sample comes from once(), and spreadOf()
 * reduces a set of samples to its median and worst. The comparisons also read processor time
 * around each turn, which works only because the child has been waited for before the second
 * reading. The remaining functions prepare what is measured: cached customer folders, the marker
 * of the day's copy, and open tables with their first cards read.
 */
#include "BenchFigures.h"

#include "Backup.h"
#include "CustomerGenerator.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <sched.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace BenchFigures {

// Has to be called before start(). The processor is looked up here, in the parent, while the
// modifier runs in the child just before the program is loaded, so only the child is tied down.
// This process may move later, which is why each new child asks again.
void onThisProcessor(QProcess& process)
{
    const int processor = sched_getcpu();
    process.setChildProcessModifier([processor] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        sched_setaffinity(0, sizeof one, &one); // a hint: the child runs anyway
    });
}

namespace {

// Seconds and microseconds are summed apart, then joined: 1 s 250000 us user and 0 s 500000 us
// system give 1000 + 750 = 1750 ms.
double processorMs(const timeval& user, const timeval& system)
{
    return double(user.tv_sec + system.tv_sec) * 1e3 + double(user.tv_usec + system.tv_usec) / 1e3;
}

// Processor time used by this process, or by its finished children.
double processorMs(int who)
{
    // RUSAGE_SELF covers all threads of this process. RUSAGE_CHILDREN gains a child's time only
    // once that child has ended and been waited for.
    rusage usage {};
    getrusage(who, &usage);
    return processorMs(usage.ru_utime, usage.ru_stime);
}

// Counts the calling thread alone; work handed to another thread does not show here.
double threadProcessorMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Starting the shell and opening the file are part of each run, and so of the time measured.
void runShell(const QString& file, const QString& sql)
{
    QProcess process;
    onThisProcessor(process);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QStringLiteral("sqlite3"), {file, sql});
    process.waitForFinished(-1);
}

void runPsql(const QString& database, const QString& sql)
{
    QProcess process;
    onThisProcessor(process);
    process.setStandardOutputFile(QProcess::nullDevice());
    // -X keeps the user's own psqlrc from adding to the work or changing it.
    process.start(QStringLiteral("psql"),
                  {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                   QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
    process.waitForFinished(-1);
    // A statement that failed early would look fast, so it ends the measurement instead of
    // becoming a sample.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("psql failed: " + process.readAllStandardError().toStdString());
}

// A figure of /proc/self/status, in KB.
qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').first().toLongLong();
    // Reached when the field is absent or the file could not be read; callers then see 0 KB.
    return 0;
}

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

} // namespace

// Reads nanoseconds, so work shorter than a millisecond keeps its fraction. If `work` throws,
// there is no sample.
double once(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Needs at least one sample. An even count takes the upper of the middle two: {1, 2, 4, 10} gives
// median 4 and worst 10.
Spread spreadOf(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

double ActionTimes::time(const std::function<void()>& work)
{
    // The thread's clock is read outside the wall timer, so reading it does not lengthen the wall
    // time. Should `work` throw, neither list grows and the two stay in step.
    const double processorBefore = threadProcessorMs();
    m_wall.push_back(once(work));
    m_processor.push_back(threadProcessorMs() - processorBefore);
    return m_wall.back();
}

double timed(int repeats, const std::function<void()>& work)
{
    std::vector<double> samples;
    for (int i = 0; i < repeats; ++i)
        samples.push_back(once(work));
    return spreadOf(std::move(samples)).median;
}

double shell(int repeats, const QString& file, const QString& sql)
{
    return timed(repeats, [&] { runShell(file, sql); });
}

namespace {

// Our work and theirs taking turns, so that a change of load on the machine weighs on both alike.
Medians alternating(int repeats, const std::function<void()>& work, const std::function<void()>& theirs)
{
    std::vector<double> ours, shell, oursCpu, shellCpu;
    for (int i = 0; i < repeats; ++i) {
        // Read again for every turn, so what this process spends on launching the other side is
        // not booked as our work.
        const double selfBefore = processorMs(RUSAGE_SELF);
        ours.push_back(once(work));
        oursCpu.push_back(processorMs(RUSAGE_SELF) - selfBefore);
        // Taken after our turn, so children that `work` itself started and waited for do not count
        // as the shell's.
        const double childrenBefore = processorMs(RUSAGE_CHILDREN);
        shell.push_back(once(theirs));
        shellCpu.push_back(processorMs(RUSAGE_CHILDREN) - childrenBefore);
    }
    // The order is that of the fields in Medians. Each median is found separately, so the four may
    // come from different rounds.
    return {spreadOf(std::move(ours)).median, spreadOf(std::move(shell)).median, spreadOf(std::move(oursCpu)).median,
            spreadOf(std::move(shellCpu)).median};
}

} // namespace

Medians sideBySide(int repeats, const std::function<void()>& work, const QString& file, const QString& sql)
{
    return alternating(repeats, work, [&] { runShell(file, sql); });
}

// The processor time on psql's side is the client's alone; the server is not a child of this
// process.
Medians besidePsql(int repeats, const std::function<void()>& work, const QString& database, const QString& sql)
{
    return alternating(repeats, work, [&] { runPsql(database, sql); });
}

double psqlOnce(const QString& database, const QString& sql)
{
    return once([&] { runPsql(database, sql); });
}

void printRow(const QString& what, Medians medians, const QString& target)
{
    // Gives 0 instead of dividing by zero when nothing was compared; 12 ms against 8 ms gives
    // 1.50.
    const auto ratio = [](double ours, double theirs) { return theirs > 0 ? ours / theirs : 0.0; };
    QString line = QStringLiteral("  %1 %2 ms   shell %3 ms   ratio %4")
                       .arg(what, -34)
                       .arg(medians.ours, 9, 'f', 2)
                       .arg(medians.shell, 9, 'f', 2)
                       .arg(ratio(medians.ours, medians.shell), 5, 'f', 2);
    // Without processor time for the other side the row ends after the wall-clock ratio.
    if (medians.shellCpu > 0)
        line += QStringLiteral("   (processor %1 / %2 ms, ratio %3)")
                    .arg(medians.oursCpu, 0, 'f', 0)
                    .arg(medians.shellCpu, 0, 'f', 0)
                    .arg(ratio(medians.oursCpu, medians.shellCpu), 0, 'f', 2);
    out() << line << QStringLiteral("   (%1)").arg(target) << Qt::endl;
}

void printSpread(const QString& what, const ActionTimes& times, const QString& target)
{
    const Spread wall = times.wall();
    const Spread processor = times.processor();
    out() << QStringLiteral("  %1 %2 ms   worst %3 ms   (processor %4, worst %5 ms)   (%6)")
                 .arg(what, -34)
                 .arg(wall.median, 9, 'f', 2)
                 .arg(wall.worst, 8, 'f', 2)
                 .arg(processor.median, 0, 'f', 2)
                 .arg(processor.worst, 0, 'f', 2)
                 .arg(target)
          << Qt::endl;
}

void printLine(const QString& text)
{
    out() << text << Qt::endl;
}

qint64 residentKb()
{
    return statusKb("VmRSS:");
}
qint64 peakResidentKb()
{
    return statusKb("VmHWM:");
}

void resetPeakResident()
{
    // On Linux, writing 5 here sets VmHWM back to the present resident size. If the file cannot be
    // opened, the earlier peak stays.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

int measureSizes(int argc, char* argv[], QList<int> defaultSizes,
                 const std::function<void(const QString& folder, int rows)>& measure)
{
    // A program that measures windows brings its own application object.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    QList<int> sizes = std::move(defaultSizes);
    // Sizes on the command line replace the defaults altogether: "1000 50000" measures just those
    // two. An argument that is not a number counts as 0.
    if (argc > 1) {
        sizes.clear();
        for (int i = 1; i < argc; ++i)
            sizes << QString::fromLocal8Bit(argv[i]).toInt();
    }
    const QString dataRoot = QDir::temp().filePath(QStringLiteral("brilopro-bench"));
    // The folder is found or generated before `measure` is entered, so generating never falls into
    // its timings.
    for (int rows : sizes)
        measure(CustomerGenerator::cachedFolder(dataRoot, rows), rows);
    return 0;
}

void markDaysCopyTaken(const QString& folder, const QDate& day)
{
    const QDir copy(customer::Backup::copyFolder(folder, day));
    QFile marker(copy.filePath(customer::Backup::MarkerName));
    // The folder must exist before the marker can be opened in it, so mkpath comes first. Failure
    // ends the program.
    if (!QDir().mkpath(copy.path()) || !marker.open(QIODevice::WriteOnly))
        qFatal("cannot mark the day's copy taken in %s", qPrintable(folder));
}

void fillCard(const data::Table& table)
{
    // The texts are dropped; reading them is the work wanted.
    for (const data::FieldDef& field : table.fields())
        (void)table.asString(field.name);
}

OpenTables openWithCards(const QString& place)
{
    // Created without a parent, so the returned pointers are the sole owners. Both tables are
    // opened before either card is read.
    OpenTables open {std::unique_ptr<data::Table>(customer::Store::createTable1(nullptr, place)),
                     std::unique_ptr<data::Table>(customer::Store::createTable2(nullptr, place))};
    customer::Store::openTables(*open.customers, *open.settings);
    fillCard(*open.customers);
    fillCard(*open.settings);
    return open;
}

} // namespace BenchFigures
