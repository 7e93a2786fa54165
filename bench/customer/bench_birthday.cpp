// Figures for the birthday scan: a scan that finds no one over every
// customer, beside the sqlite3 shell reading the same birthdays; with
// --server, on a PostgreSQL server beside psql (ServerFigures).
#include "BenchFigures.h"
#include "Birthday.h"
#include "CustomerGenerator.h"
#include "ServerFigures.h"
#include "Store.h"

#include <memory>
#include <stdexcept>

using namespace customer;

namespace {

// Generated birthdays fall on days 1 to 28; with the days setting 0 the scan
// looks for the 30th and so reads and converts every birthday without a match.
const QDate noBirthdayToday(2026, 1, 30);

void measure(const QString& folder, int rows)
{
    const QString veri = folder + u'/' + Store::VeriFile;
    BenchFigures::printLine(QStringLiteral("%1 customers").arg(rows));

    std::unique_ptr<data::Table> customers(Store::createTable1(nullptr, folder));
    std::unique_ptr<data::Table> settings(Store::createTable2(nullptr, folder));
    Store::openTables(*customers, *settings);
    if (settings->asFloat(AyarColumn::Gun) != 0 || !settings->asBoolean(AyarColumn::Aktif))
        throw std::runtime_error("Ayar.db of the benchmark needs Gun 0 and Aktif true");

    int reminders = 0;
    const auto scan = BenchFigures::sideBySide(
        15,
        [&] { scanBirthdays(*customers, *settings, noBirthdayToday, [&](const BirthdayReminder&) { ++reminders; }); },
        veri, QStringLiteral("SELECT DogumGunu FROM Veri"));
    if (reminders != 0)
        throw std::runtime_error("the scan was meant to find no one");
    BenchFigures::printRow(QStringLiteral("scan, no match"), scan, QStringLiteral("<=1.0x"));
    BenchFigures::printLine({});
}

} // namespace

int main(int argc, char* argv[])
{
    // bench_birthday --server SIZE...: the scan on a server (bench/customer/server-figures.sh).
    if (argc > 1 && qstrcmp(argv[1], "--server") == 0)
        return BenchFigures::measureSizes(argc - 1, argv + 1, {100000, 1000000}, ServerFigures::measureBirthdays);
    return BenchFigures::measureSizes(argc, argv, {100000, 1000000}, measure);
}
