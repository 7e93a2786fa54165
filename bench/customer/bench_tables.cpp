// Figures for the customer tables: open, move, post, memory, search as you
// type and the birthday walk, each beside the sqlite3 shell on the same file;
// first with the main window on screen (offscreen), as the user gets them,
// then on the table layer alone, as they were measured before the window.
// With --server, the same on a PostgreSQL server beside psql (ServerFigures);
// with --tasi, only the move onto the server.
#include "BenchFigures.h"
#include "CustomerGenerator.h"
#include "PrefixSearch.h"
#include "ServerFigures.h"
#include "StartUpFigures.h"
#include "Store.h"
#include "WindowFigures.h"

#include <QApplication>
#include <QFile>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace customer;
using BenchFigures::printLine;
using BenchFigures::printRow;
using BenchFigures::residentKb;
using BenchFigures::sideBySide;
using BenchFigures::timed;

namespace {

void measureWithoutView(const QString& folder, int rows)
{
    const QString veri = folder + u'/' + Store::VeriFile;
    printLine(QStringLiteral("%1 customers (%2 MB file), the tables without a view")
                  .arg(rows)
                  .arg(QFile(veri).size() / 1048576));

    const auto open = sideBySide(
        7, [&] { BenchFigures::openWithCards(folder); }, veri, QStringLiteral("SELECT Id, Isim FROM Veri"));
    printRow(QStringLiteral("open both + first card"), open, QStringLiteral("<=1.5x; <150 ms at 100k"));

    const BenchFigures::OpenTables tables = BenchFigures::openWithCards(folder);
    data::Table* const t1 = tables.customers.get();
    printLine(QStringLiteral("  resident memory with both open: %1 MB (<200 MB at 1M)").arg(residentKb() / 1024));

    std::mt19937 random(7);
    const double move = timed(50, [&] {
        t1->moveTo(int(random() % uint(t1->recordCount())));
        BenchFigures::fillCard(*t1);
    });
    printRow(QStringLiteral("move + fill card"), {move, 0}, QStringLiteral("<2 ms"));

    int n = 0;
    const auto post = sideBySide(
        7,
        [&] {
            t1->edit();
            t1->setAsString(VeriColumn::Tel1, QStringLiteral("0532 000 %1").arg(++n));
            t1->post();
            t1->flush();
        },
        veri, QStringLiteral("UPDATE Veri SET Tel1='0532 111 2233' WHERE Id=5"));
    printRow(QStringLiteral("post + flush"), post, QStringLiteral("<=1.5x"));

    // Search as you type: filter, first match current with its card, the first 30 names.
    const QStringList keys {QStringLiteral("a"), QStringLiteral("ay"), QStringLiteral("ayş"), QString()};
    std::vector<std::vector<double>> keySamples(size_t(keys.size()));
    for (int repeat = 0; repeat < 5; ++repeat)
        for (int k = 0; k < keys.size(); ++k)
            keySamples[size_t(k)].push_back(timed(1, [&] {
                data::PrefixSearch::apply(*t1, VeriColumn::Isim, keys[k]);
                BenchFigures::fillCard(*t1);
                for (int r = 0; r < std::min(30, t1->viewRowCount()); ++r)
                    (void)t1->viewFilterFieldText(r);
            }));
    const double shellLike =
        BenchFigures::shell(5, veri, QStringLiteral("SELECT Id, Isim FROM Veri WHERE Isim LIKE 'ay%'"));
    for (int k = 0; k < keys.size(); ++k) {
        std::vector<double>& samples = keySamples[size_t(k)];
        std::sort(samples.begin(), samples.end());
        printRow(QStringLiteral("keystroke \"%1\"").arg(keys[k]), {samples[samples.size() / 2], shellLike},
                 QStringLiteral("<16 ms"));
    }

    const auto walk = sideBySide(
        7,
        [&] {
            t1->first();
            t1->disableControls();
            while (!t1->eof()) {
                (void)t1->asString(VeriColumn::DogumGunu);
                t1->next();
            }
            t1->enableControls();
        },
        veri, QStringLiteral("SELECT DogumGunu FROM Veri"));
    printRow(QStringLiteral("walk reading DogumGunu"), walk, QStringLiteral("<=1.5x; <100 ms at 100k"));
    printLine({});
}

void measure(const QString& folder, int rows)
{
    WindowFigures::measure(folder, rows);
    StartUpFigures::measure(folder, rows);
    measureWithoutView(folder, rows);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // bench_tables --server SIZE...: the tables on a server (bench/customer/server-figures.sh).
    if (argc > 1 && qstrcmp(argv[1], "--server") == 0)
        return BenchFigures::measureSizes(argc - 1, argv + 1, {100000, 1000000}, ServerFigures::measureTables);
    // bench_tables --tasi SIZE...: the move alone, under tests/with-server.sh.
    if (argc > 1 && qstrcmp(argv[1], "--tasi") == 0)
        return BenchFigures::measureSizes(argc - 1, argv + 1, {100000, 1000000}, ServerFigures::measureMove);
    // bench_tables --server-window SIZE...: the main window on a server, its customers moved there once.
    if (argc > 1 && qstrcmp(argv[1], "--server-window") == 0)
        return BenchFigures::measureSizes(argc - 1, argv + 1, {100000, 1000000}, [](const QString& folder, int rows) {
            WindowFigures::measureOnServer(ServerFigures::serverFolder(folder, rows), rows);
        });
    // bench_tables --start-up SIZE...: only what the birthday scan adds to the start-up.
    if (argc > 1 && qstrcmp(argv[1], "--start-up") == 0)
        return BenchFigures::measureSizes(argc - 1, argv + 1, {1000000}, StartUpFigures::measure);
    return BenchFigures::measureSizes(argc, argv, {1000, 100000, 1000000}, measure);
}
