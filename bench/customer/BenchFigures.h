#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QProcess;

namespace data {
class Table;
}

// Timing and printing shared by the customer benchmarks: our work and the
// sqlite3 shell's on the same file, measured in the same run.
namespace BenchFigures {

// What a card shows: every column of the current row.
void fillCard(const data::Table& table);

// The day's copy of a data folder found already taken on `day`, so that it
// does not start beside a window measured: it has a benchmark of its own.
void markDaysCopyTaken(const QString& folder, const QDate& day);

// Both tables of a data folder (or of the server its Baglanti.ini names),
// open, with the first card of each read.
struct OpenTables {
    std::unique_ptr<data::Table> customers;
    std::unique_ptr<data::Table> settings;
};
OpenTables openWithCards(const QString& place);

// Wall-clock milliseconds, and processor milliseconds (user + system), which
// a busy machine disturbs less.
struct Medians {
    double ours = 0; // ms
    double shell = 0; // ms; 0 when nothing is compared
    double oursCpu = 0; // ms; 0 when not measured
    double shellCpu = 0; // ms
};

// Median milliseconds of `work` over `repeats` runs.
double timed(int repeats, const std::function<void()>& work);

// Milliseconds of `work` done once.
double once(const std::function<void()>& work);

// The middle and the slowest of a set of samples.
struct Spread {
    double median = 0; // ms
    double worst = 0; // ms
};
Spread spreadOf(std::vector<double> samples);

// Actions timed one at a time, by the wall clock and by the processor time
// of this thread (which the other work of a busy machine disturbs less).
class ActionTimes {
public:
    double time(const std::function<void()>& work); // returns the wall-clock ms
    Spread wall() const { return spreadOf(m_wall); }
    Spread processor() const { return spreadOf(m_processor); }

private:
    std::vector<double> m_wall;
    std::vector<double> m_processor;
};

// Starts `process` on the processor this program's thread runs on now. A
// virtual machine's processors may differ in speed by half, so the shell and
// psql, and any program compared with them, run where our side runs.
void onThisProcessor(QProcess& process);

// Median milliseconds of the shell running `sql` on `file`, output thrown away.
double shell(int repeats, const QString& file, const QString& sql);

// Median milliseconds of our work and of the shell running `sql` on `file`
// with its output thrown away, the two taking turns, so that a change of load
// on the machine weighs on both alike.
Medians sideBySide(int repeats, const std::function<void()>& work, const QString& file, const QString& sql);

// The same with psql running `sql` on `database` of the server libpq's
// variables name (PGHOST, PGPORT, PGUSER) in the shell's place.
Medians besidePsql(int repeats, const std::function<void()>& work, const QString& database, const QString& sql);
// Milliseconds of psql running `sql` (or one of its backslash commands) once.
double psqlOnce(const QString& database, const QString& sql);

// One line: what, our time, the shell's, their ratio (and the ratio of
// processor times when measured) and the target.
void printRow(const QString& what, Medians medians, const QString& target);
void printLine(const QString& text);
// One line for actions timed one at a time: median and worst, wall clock and processor.
void printSpread(const QString& what, const ActionTimes& times, const QString& target);

// Resident memory of this process now, and at its peak since the last reset.
qint64 residentKb();
qint64 peakResidentKb();
void resetPeakResident();

// Runs `measure` on the cached generated customers of each size named on the
// command line, or of `defaultSizes` when none is named. Returns main's result.
int measureSizes(int argc, char* argv[], QList<int> defaultSizes,
                 const std::function<void(const QString& folder, int rows)>& measure);

} // namespace BenchFigures
