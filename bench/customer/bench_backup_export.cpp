// Figures for the daily backup and the export: each beside the sqlite3
// shell dumping the same Veri.db to /dev/null, and the process's peak
// resident memory while it runs.
#include "Backup.h"
#include "BenchFigures.h"
#include "Export.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace customer;
using namespace BenchFigures;

namespace {

const QString dump = QStringLiteral(".dump");

// Both tables copied as the daily backup copies them, into a fresh folder
// (the day's folder is the backup's own business, not the measured work).
void copyTables(const QString& folder, const QDir& target)
{
    for (const QString& file : {Store::VeriFile, Store::AyarFile})
        QFile::remove(target.filePath(file));
    Backup::copyTables(folder, target.path());
}

void measureRow(const QString& what, int repeats, const std::function<void()>& work, const QString& veri,
                const QString& target)
{
    resetPeakResident();
    const Medians medians = sideBySide(repeats, work, veri, dump);
    printRow(what, medians, target);
    printLine(QStringLiteral("    peak resident memory: %1 MB (<100 MB at 1M)").arg(peakResidentKb() / 1024));
}

void measure(const QString& folder, int rows)
{
    const QString veri = QDir(folder).filePath(Store::VeriFile);
    printLine(QStringLiteral("%1 customers (%2 MB file), beside sqlite3 Veri.db .dump > /dev/null")
                  .arg(rows)
                  .arg(QFile(veri).size() / 1048576));
    const int repeats = rows >= 1000000 ? 1 : 3;
    QTemporaryDir out;
    const QDir outDir(out.path());
    measureRow(
        QStringLiteral("backup of both tables"), repeats, [&] { copyTables(folder, outDir); }, veri,
        QStringLiteral("<2x the shell"));
    for (const auto& [name, format] : {std::pair {QStringLiteral("csv"), Export::Format::Csv},
                                       std::pair {QStringLiteral("vcf"), Export::Format::VCard}}) {
        const QString target = outDir.filePath(QStringLiteral("customers.") + name);
        measureRow(
            QStringLiteral("export ") + name, repeats,
            [&] { Export::writeCustomers(folder, format, target, QDate(2026, 3, 1)); }, veri,
            QStringLiteral("<2x the shell"));
        printLine(QStringLiteral("    output: %1 MB").arg(QFile(target).size() / 1048576));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    return measureSizes(argc, argv, {100000, 1000000}, measure);
}
