// Figures for changes another counter commits reaching an open customer
// table: the time from the commit until the table holds it, the GUI thread's
// processor time for one change, an idle table's processor use, and a storm
// of commits while a card is edited. Each beside what a reload of the whole
// list (what a table without notices would need) or an idle program costs in
// the same run. On SQLite always; on a server too when one is reachable (run
// it under tests/with-server.sh).
#include "BenchFigures.h"
#include "PgConnection.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

using namespace customer;

namespace {

using Run = std::function<void(const QString&)>;

// What the other counter does: each statement its own commit, on a
// connection of its own, made in the thread that runs it.
using Elsewhere = std::function<Run()>;

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// The longest stretch the GUI thread worked without going back to wait for events.
class StallMeter {
public:
    StallMeter()
    {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context, [this] { m_busy.start(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context, [this] {
            if (m_busy.isValid())
                m_worst = std::max(m_worst, double(m_busy.nsecsElapsed()) / 1e6);
            m_busy.invalidate();
        });
    }
    double worstMs() const { return m_worst; }

private:
    QObject m_context;
    QElapsedTimer m_busy;
    double m_worst = 0;
};

// Runs the event loop until `done` or the deadline; false at the deadline.
bool waitFor(const std::function<bool()>& done, int deadlineMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.start(20);
    while (!done()) {
        if (clock.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Without a clock of its own ticking, so that only the table's work is counted.
void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString fmt(double ms)
{
    return QString::number(ms, 'f', ms < 10 ? 2 : 1);
}

// Commits elsewhere, alternately a new customer and the deletion of it, at
// random moments as another counter would, and times each until the
// table's list holds it.
void latency(data::Table& table, const Run& run, int changes)
{
    BenchFigures::ActionTimes wall;
    std::vector<double> gui;
    std::mt19937 random(20);
    for (int i = 0; i < changes; ++i) {
        runEventsFor(std::uniform_int_distribution<int>(0, 500)(random));
        const int expected = table.recordCount() + (i % 2 == 0 ? 1 : -1);
        run(i % 2 == 0 ? QStringLiteral("INSERT INTO Veri (Isim) VALUES ('Bench %1')").arg(i)
                       : QStringLiteral("DELETE FROM Veri WHERE Id = (SELECT max(Id) FROM Veri)"));
        const double cpuBefore = threadCpuMs();
        wall.time([&] {
            if (!waitFor([&] { return table.recordCount() == expected; }, 10000))
                throw std::runtime_error("a change elsewhere did not arrive within 10 s");
        });
        gui.push_back(threadCpuMs() - cpuBefore);
    }
    BenchFigures::printSpread(QStringLiteral("commit elsewhere until held (%1 changes)").arg(changes), wall,
                              QStringLiteral("median < 1 s file, < 100 ms server"));
    const BenchFigures::Spread guiSpread = BenchFigures::spreadOf(gui);
    BenchFigures::printLine(QStringLiteral("  GUI thread processor time per change: median %1 ms, worst %2 ms"
                                           " (target < 16 ms)")
                                .arg(fmt(guiSpread.median), fmt(guiSpread.worst)));
}

void reloadBaseline(const QString& folder)
{
    std::unique_ptr<data::Table> fresh(Store::createTable1(nullptr, folder));
    const double cpuBefore = threadCpuMs();
    const double wall = BenchFigures::once([&] { fresh->open(); });
    BenchFigures::printLine(QStringLiteral("  baseline, the whole list read again: %1 ms, GUI thread processor %2 ms")
                                .arg(fmt(wall), fmt(threadCpuMs() - cpuBefore)));
}

void idle(data::Table& table, int seconds)
{
    const auto percent = [&] {
        const double before = processCpuMs();
        runEventsFor(seconds * 1000);
        return (processCpuMs() - before) / (seconds * 10.0);
    };
    const double open = percent();
    table.close();
    const double closed = percent();
    table.open();
    BenchFigures::printLine(QStringLiteral("idle %1 s: %2 % of a core with the table open, %3 % with it closed"
                                           " (target < 0.1 %)")
                                .arg(seconds)
                                .arg(open, 0, 'f', 3)
                                .arg(closed, 0, 'f', 3));
}

// 1,000 commits a second for `seconds` while a card is edited; then the
// edit is saved and the list compared with what is stored.
void storm(data::Table& table, const Elsewhere& elsewhere, const QString& folder, int seconds)
{
    table.first();
    table.edit();
    table.setAsString(VeriColumn::Tel1, QStringLiteral("0216 555 00 00"));
    std::atomic<bool> done = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        const Run run = elsewhere();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            const int next = commits + 1;
            while (clock.elapsed() < next)
                std::this_thread::yield();
            run(QStringLiteral("INSERT INTO Veri (Isim) VALUES ('Fırtına %1')").arg(next));
            ++commits;
        }
        done = true;
    });
    const int before = table.recordCount();
    StallMeter stalls;
    waitFor([&] { return done.load(); }, seconds * 1000 + 60000);
    writer.join();
    const bool stillEditing = table.state() == data::Table::State::Edit;
    table.post();
    const bool caughtUp = waitFor([&] { return table.recordCount() == before + commits; }, 30000);
    const double worstStall = stalls.worstMs();
    std::unique_ptr<data::Table> stored(Store::createTable1(nullptr, folder));
    stored->open();
    bool same = caughtUp && table.recordCount() == stored->recordCount();
    for (int row = 0; same && row < stored->recordCount(); ++row)
        same = table.viewFilterFieldText(row) == stored->viewFilterFieldText(row);
    stored->first();
    const bool editKept = stillEditing && stored->asString(VeriColumn::Tel1) == QStringLiteral("0216 555 00 00");
    BenchFigures::printLine(QStringLiteral("storm: %1 commits in %2 s; longest GUI stall %3 ms (target < 100 ms);"
                                           " list equals stored: %4; edit kept: %5")
                                .arg(commits.load())
                                .arg(seconds)
                                .arg(fmt(worstStall))
                                .arg(same ? "yes" : "NO")
                                .arg(editKept ? "yes" : "NO"));
}

void measure(const QString& engine, const QString& folder, const Elsewhere& elsewhere, int changes, int idleSeconds,
             int stormSeconds)
{
    BenchFigures::printLine(engine);
    std::unique_ptr<data::Table> table(Store::createTable1(nullptr, folder));
    table->open();
    const Run run = elsewhere();
    latency(*table, run, changes);
    reloadBaseline(folder);
    if (idleSeconds > 0)
        idle(*table, idleSeconds);
    if (stormSeconds > 0)
        storm(*table, elsewhere, folder, stormSeconds);
    BenchFigures::printLine({});
}

// Customers with names only, made by the engine itself: what is measured
// is the list, and the pictures of the generated data sets would only cost
// copying gigabytes.
QString fillSql(int rows, const QString& series)
{
    return QStringLiteral("INSERT INTO Veri (Isim, Tel1) SELECT 'Müşteri ' || n, '0212 000 00 00' FROM %1")
        .arg(series.arg(rows));
}

Elsewhere fileWriter(const QString& folder)
{
    return [path = QDir(folder).filePath(Store::VeriFile)] {
        auto connection = std::make_shared<data::SqliteConnection>(path, data::SqliteConnection::Mode::ReadWrite);
        // A quick script, as a phone sync or the shell would be.
        data::SqliteStatement::exec(connection->handle(), QStringLiteral("PRAGMA synchronous=NORMAL"));
        return Run([connection](const QString& sql) { data::SqliteStatement::exec(connection->handle(), sql); });
    };
}

void onFile(const QString& folder, int rows, int changes, int idleSeconds, int stormSeconds)
{
    Store::createTables(folder);
    data::SqliteConnection file(QDir(folder).filePath(Store::VeriFile), data::SqliteConnection::Mode::ReadWrite);
    file.inTransaction([&] {
        data::SqliteStatement::exec(
            file.handle(),
            fillSql(rows, QStringLiteral("(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < %1)"
                                         " SELECT n FROM s)")));
    });
    measure(QStringLiteral("SQLite file, %1 customers").arg(rows), folder, fileWriter(folder), changes, idleSeconds,
            stormSeconds);
}

void onServer(const QString& folder, int rows, int changes, int idleSeconds, int stormSeconds)
{
    const QString schema = QStringLiteral("bench_notices_%1").arg(QCoreApplication::applicationPid());
    const QString address = QStringLiteral("options='-csearch_path=%1'").arg(schema);
    data::PgConnection(QString()).exec(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    Store::createServerTables(address, folder, [&](data::PgConnection& server) {
        server.exec(QStringLiteral("ALTER TABLE veri DISABLE TRIGGER USER"));
        server.exec(fillSql(rows, QStringLiteral("generate_series(1, %1) AS n")));
        server.exec(
            QStringLiteral("ALTER TABLE veri ENABLE TRIGGER USER; INSERT INTO ayar (gun, aktif) VALUES (0, true)"));
    });
    const Elsewhere writer = [address] {
        auto connection = std::make_shared<data::PgConnection>(address);
        return Run([connection](const QString& sql) { connection->exec(sql); });
    };
    measure(QStringLiteral("PostgreSQL server, %1 customers").arg(rows), folder, writer, changes, idleSeconds,
            stormSeconds);
    data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
}

} // namespace

// bench_notices [rows...] [--changes N] [--idle SECONDS] [--storm SECONDS]
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QList<int> sizes;
    int changes = 100, idleSeconds = 20, stormSeconds = 10;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--changes"))
            changes = args.value(++i).toInt();
        else if (args[i] == QStringLiteral("--idle"))
            idleSeconds = args.value(++i).toInt();
        else if (args[i] == QStringLiteral("--storm"))
            stormSeconds = args.value(++i).toInt();
        else
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {100000, 1000000};
    const bool server = qEnvironmentVariableIsSet("PGHOST");
    for (int rows : sizes) {
        {
            QTemporaryDir folder;
            onFile(folder.path(), rows, changes, idleSeconds, stormSeconds);
        }
        if (server) {
            QTemporaryDir folder;
            onServer(folder.path(), rows, changes, idleSeconds, stormSeconds);
        }
    }
    return 0;
}
