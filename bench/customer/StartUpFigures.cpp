#include "StartUpFigures.h"

#include "Backup.h"
#include "BenchFigures.h"
#include "Briloayar.h"
#include "Hatirlat.h"
#include "Menu.h"
#include "Store.h"
#include "Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace customer;
using BenchFigures::printLine;
using BenchFigures::printRow;

namespace StartUpFigures {

namespace {

// Generated birthdays fall on days 1 to 28, and the benchmark's days setting
// is 0: on the 30th the scan reads every birthday and reminds of no one but
// the customer given that day.
const QDate scanDay(2026, 1, 30);
const QString lastCustomersBirthday = QStringLiteral("30.01.1990");

QString emptyFolder(const QString& folder)
{
    const QString empty = folder + QStringLiteral("-empty");
    if (!QFile::exists(QDir(empty).filePath(Store::VeriFile))) {
        QDir().mkpath(empty);
        Store::createTables(empty);
    }
    BenchFigures::markDaysCopyTaken(empty, scanDay);
    return empty;
}

// A copy of the customers whose last one has a birthday on the scan's day:
// the one reminder comes after the whole column has been read.
QString lastRemindedFolder(const QString& folder)
{
    const QString copy = folder + QStringLiteral("-last-reminded");
    if (!QFile::exists(QDir(copy).filePath(Store::VeriFile))) {
        QDir().mkpath(copy);
        for (const QString& file : {Store::VeriFile, Store::AyarFile})
            if (!QFile::copy(QDir(folder).filePath(file), QDir(copy).filePath(file)))
                qFatal("cannot copy %s", qPrintable(file));
        std::unique_ptr<data::Table> customers(Store::createTable1(nullptr, copy));
        customers->open();
        customers->last();
        customers->setAsString(VeriColumn::DogumGunu, lastCustomersBirthday);
        customers->post();
    }
    BenchFigures::markDaysCopyTaken(copy, scanDay);
    return copy;
}

// The window set as the program makes it, not shown yet.
struct WindowSet {
    explicit WindowSet(const QString& place)
        : menu(std::make_unique<TMenu1>(place))
        , ayarlar(std::make_unique<TAyarlar1>(*menu->Table2()))
        , hatirlat(std::make_unique<THatirlat1>())
    {
        menu->setClock([] { return scanDay; });
        menu->setReminderDialogs(ayarlar.get(), hatirlat.get());
    }
    std::unique_ptr<TMenu1> menu;
    std::unique_ptr<TAyarlar1> ayarlar;
    std::unique_ptr<THatirlat1> hatirlat;
};

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// From the window set's creation until the main window is exposed.
double untilWindowShown(const QString& place)
{
    QElapsedTimer clock;
    clock.start();
    WindowSet set(place);
    set.menu->show();
    if (!QTest::qWaitForWindowExposed(set.menu.get()))
        qFatal("the window never showed");
    return msSince(clock);
}

// From the window set's creation until the first reminder shows; it is
// answered at once.
double untilFirstReminder(const QString& place)
{
    QElapsedTimer clock;
    clock.start();
    WindowSet set(place);
    double shown = -1;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, set.hatirlat.get(), [&] {
        if (shown < 0 && set.hatirlat->isVisible()) {
            shown = msSince(clock);
            set.hatirlat->accept();
        }
    });
    answer.start(0);
    set.menu->show();
    if (shown < 0)
        qFatal("no reminder came");
    return shown;
}

double medianOf(std::vector<double> samples)
{
    return BenchFigures::spreadOf(std::move(samples)).median;
}

} // namespace

void measure(const QString& folder, int rows)
{
    printLine(QStringLiteral("%1 customers, the start-up scan").arg(rows));
    const QString veri = QDir(folder).filePath(Store::VeriFile);
    const QString empty = emptyFolder(folder);
    const QString reminded = lastRemindedFolder(folder);
    BenchFigures::markDaysCopyTaken(folder, scanDay);
    std::vector<double> emptyWindow, firstReminder, window, shell;
    for (int round = 0; round < 5; ++round) {
        emptyWindow.push_back(untilWindowShown(empty));
        firstReminder.push_back(untilFirstReminder(reminded));
        window.push_back(untilWindowShown(folder));
        shell.push_back(BenchFigures::shell(1, veri, QStringLiteral("SELECT DogumGunu FROM Veri")));
    }
    const double baseline = medianOf(emptyWindow);
    printLine(QStringLiteral("  window on empty tables: %1 ms").arg(baseline, 0, 'f', 1));
    printRow(QStringLiteral("first reminder (last customer) - empty"),
             {medianOf(firstReminder) - baseline, medianOf(shell)},
             QStringLiteral("<=1.1x the shell's SELECT DogumGunu"));
    printRow(QStringLiteral("window, no one reminded - empty"), {medianOf(window) - baseline, medianOf(shell)},
             QStringLiteral("<=1.1x the shell's SELECT DogumGunu"));
    printLine({});
}

} // namespace StartUpFigures
