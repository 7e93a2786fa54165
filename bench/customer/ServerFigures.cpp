#include "ServerFigures.h"

#include "BenchFigures.h"
#include "Birthday.h"
#include "PgConnection.h"
#include "PgTable.h"
#include "PrefixSearch.h"
#include "ServerColumns.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <stdexcept>

using namespace customer;
using BenchFigures::printLine;
using BenchFigures::printRow;

namespace ServerFigures {

QString databaseOf(int rows)
{
    return QStringLiteral("bench_%1").arg(rows);
}

namespace {

// Where BriloProKur runs: the generated files linked in, and the
// Baglanti.ini it writes, through which the benchmark then opens the server.
QString placeOf(int rows)
{
    return QDir::temp().filePath(QStringLiteral("brilopro-server-bench/%1").arg(rows));
}

// A fresh, empty database named `name` on the server.
void makeDatabase(const QString& name)
{
    data::PgConnection server {QString()};
    server.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    server.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
}

bool moved(int rows)
{
    data::PgParams name;
    name.add(databaseOf(rows), data::FieldKind::String);
    data::PgResult found =
        data::PgConnection(QString()).exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname=$1"), name);
    return found.step() && QFile::exists(QDir(placeOf(rows)).filePath(QStringLiteral("Baglanti.ini")));
}

// Milliseconds of BriloProKur --sunucu ... --tasi moving the folder's files.
double moveOnto(const QString& folder, int rows)
{
    makeDatabase(databaseOf(rows));
    QDir place(placeOf(rows));
    place.removeRecursively();
    if (!QDir().mkpath(place.path()))
        throw std::runtime_error("cannot make " + place.path().toStdString());
    for (const QString& file : {Store::VeriFile, Store::AyarFile})
        QFile::link(QDir(folder).filePath(file), place.filePath(file));
    QProcess setup;
    BenchFigures::onThisProcessor(setup);
    setup.setWorkingDirectory(place.path());
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    setup.setStandardOutputFile(QProcess::nullDevice());
    const double ms = BenchFigures::once([&] {
        setup.start(
            QStringLiteral(PROJECT_BIN_DIR "/BriloProKur"),
            {QStringLiteral("--sunucu"), QStringLiteral("dbname=") + databaseOf(rows), QStringLiteral("--tasi")});
        setup.waitForFinished(-1);
    });
    if (setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0)
        throw std::runtime_error("BriloProKur --tasi failed");
    return ms;
}

// Milliseconds of psql's \copy of the customers, as a CSV file the sqlite3
// shell wrote (not timed), into an empty table of the same columns. The
// generated texts are cut by bytes, so iconv drops the bytes that are not
// UTF-8, which the server would refuse (the program reads each as U+FFFD).
double psqlCopy(const QString& folder, int rows)
{
    const QTemporaryDir scratch;
    const QString csv = QDir(scratch.path()).filePath(QStringLiteral("veri.csv"));
    const QStringList columns = ServerColumns::fileNames(Store::veriFields());
    QProcess shell, iconv;
    shell.setStandardOutputProcess(&iconv);
    iconv.setStandardOutputFile(csv);
    shell.start(QStringLiteral("sqlite3"),
                {QStringLiteral("-readonly"), QStringLiteral("-csv"), QDir(folder).filePath(Store::VeriFile),
                 QStringLiteral("SELECT %1 FROM Veri ORDER BY Id").arg(ServerColumns::quotedList(columns))});
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QStringLiteral("UTF-8")});
    shell.waitForFinished(-1);
    iconv.waitForFinished(-1);
    const QString database = databaseOf(rows) + QStringLiteral("_copy");
    makeDatabase(database);
    data::PgConnection copyInto(QStringLiteral("dbname=") + database);
    copyInto.exec(data::PgTable::createStatement(Store::VeriTable, Store::veriFields()));
    // The move fills its tables with the trigger off: a notice for every
    // row would be work on this side only.
    copyInto.exec(QStringLiteral("ALTER TABLE veri DISABLE TRIGGER USER"));
    return BenchFigures::psqlOnce(
        database, QStringLiteral("\\copy veri (%1) FROM '%2' CSV")
                      .arg(ServerColumns::quotedList(ServerColumns::serverNames(Store::veriFields())), csv));
}

} // namespace

// The server's tables, moved there by an earlier run on this server if need be.
QString serverFolder(const QString& folder, int rows)
{
    if (!moved(rows)) {
        printLine(
            QStringLiteral("  moving the customers onto the server: %1 ms").arg(moveOnto(folder, rows), 0, 'f', 0));
    }
    return placeOf(rows);
}

void measureMove(const QString& folder, int rows)
{
    const double copy = psqlCopy(folder, rows);
    const double move = moveOnto(folder, rows);
    printRow(QStringLiteral("BriloProKur --tasi"), {move, copy}, QStringLiteral("<=1.5x psql \\copy from CSV"));
}

void measureTables(const QString& folder, int rows)
{
    printLine(QStringLiteral("%1 customers on the server (shell: psql on the same server)").arg(rows));
    measureMove(folder, rows);
    const QString place = serverFolder(folder, rows);
    const QString database = databaseOf(rows);

    const auto open = BenchFigures::besidePsql(
        5, [&] { BenchFigures::openWithCards(place); }, database, psqlListRead);
    printRow(QStringLiteral("open both + first card"), open, QStringLiteral("<=1.0x"));

    const BenchFigures::OpenTables tables = BenchFigures::openWithCards(place);
    data::Table* const t1 = tables.customers.get();
    printLine(QStringLiteral("  resident memory with both open: %1 MB (<100 MB at 1M)")
                  .arg(BenchFigures::residentKb() / 1024));

    std::mt19937 random(7);
    BenchFigures::ActionTimes moves;
    for (int i = 0; i < 50; ++i)
        moves.time([&] {
            t1->moveTo(int(random() % uint(t1->recordCount())));
            BenchFigures::fillCard(*t1);
        });
    BenchFigures::printSpread(QStringLiteral("move + card"), moves, QStringLiteral("<1 ms"));

    for (const QString& key : {QStringLiteral("a"), QStringLiteral("ay"), QStringLiteral("ayş"), QString()}) {
        BenchFigures::ActionTimes keystroke;
        for (int repeat = 0; repeat < 5; ++repeat)
            keystroke.time([&] {
                data::PrefixSearch::apply(*t1, VeriColumn::Isim, key);
                BenchFigures::fillCard(*t1);
                for (int r = 0; r < std::min(30, t1->viewRowCount()); ++r)
                    (void)t1->viewFilterFieldText(r);
            });
        BenchFigures::printSpread(QStringLiteral("keystroke \"%1\"").arg(key), keystroke, QStringLiteral("<5 ms"));
    }

    int n = 0;
    const auto post = BenchFigures::besidePsql(
        7,
        [&] {
            t1->edit();
            t1->setAsString(VeriColumn::Tel1, QStringLiteral("0532 000 %1").arg(++n));
            t1->post();
            t1->flush();
        },
        database, QStringLiteral("UPDATE veri SET tel1='0532 111 2233' WHERE id=5"));
    printRow(QStringLiteral("post + commit"), post, QStringLiteral("<=1.0x"));
    printLine({});
}

void measureBirthdays(const QString& folder, int rows)
{
    printLine(QStringLiteral("%1 customers on the server (shell: psql on the same server)").arg(rows));
    const QString place = serverFolder(folder, rows);
    std::unique_ptr<data::Table> customers(Store::createTable1(nullptr, place));
    std::unique_ptr<data::Table> settings(Store::createTable2(nullptr, place));
    Store::openTables(*customers, *settings);
    // Generated birthdays fall on days 1 to 28: the 30th matches no one, so
    // the scan reads and converts every birthday.
    int reminders = 0;
    const auto scan = BenchFigures::besidePsql(
        9,
        [&] {
            scanBirthdays(*customers, *settings, QDate(2026, 1, 30), [&](const BirthdayReminder&) { ++reminders; });
        },
        databaseOf(rows), QStringLiteral("COPY (SELECT dogumgunu FROM veri) TO STDOUT"));
    if (reminders != 0)
        throw std::runtime_error("the scan was meant to find no one");
    printRow(QStringLiteral("scan, no match"), scan, QStringLiteral("<=1.0x"));
    printLine({});
}

} // namespace ServerFigures
