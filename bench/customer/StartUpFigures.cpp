#include "StartUpFigures.h"

#include "Backup.h"
#include "BenchFigures.h"
#include "Briloayar.h"
#include "Hatirlat.h"
#include "Menu.h"
#include "Store.h"
#include "Table.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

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

// The window set created, and shown until the main window is exposed, each
// reminder answered as soon as it shows; returns how many came.
int launch(const QString& place)
{
    WindowSet set(place);
    int reminders = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, set.hatirlat.get(), [&] {
        if (set.hatirlat->isVisible()) {
            ++reminders;
            set.hatirlat->accept();
        }
    });
    answer.start(0);
    set.menu->show();
    if (!QTest::qWaitForWindowExposed(set.menu.get()))
        qFatal("the window never showed");
    return reminders;
}

// What `launch` takes beyond opening the window on empty tables (`empty`),
// wall clock and processor, beside the shell's time taken in turns with it.
BenchFigures::Medians beyondEmpty(const BenchFigures::Medians& launch, const BenchFigures::Medians& empty)
{
    return {launch.ours - empty.ours, launch.shell, launch.oursCpu - empty.oursCpu, launch.shellCpu};
}

} // namespace

void measure(const QString& folder, int rows)
{
    printLine(QStringLiteral("%1 customers, the start-up scan").arg(rows));
    const QString veri = QDir(folder).filePath(Store::VeriFile);
    const QString empty = emptyFolder(folder);
    const QString reminded = lastRemindedFolder(folder);
    BenchFigures::markDaysCopyTaken(folder, scanDay);
    const QString column = QStringLiteral("SELECT DogumGunu FROM Veri");
    const auto beside = [&](const std::function<void()>& work) {
        return BenchFigures::sideBySide(5, work, veri, column);
    };
    const BenchFigures::Medians emptyWindow = beside([&] { launch(empty); });
    const BenchFigures::Medians firstReminder = beside([&] {
        if (launch(reminded) != 1)
            qFatal("the last customer was meant to be the one reminded of");
    });
    const BenchFigures::Medians window = beside([&] {
        if (launch(folder) != 0)
            qFatal("no one was meant to be reminded of");
    });
    printLine(QStringLiteral("  window on empty tables: %1 ms").arg(emptyWindow.ours, 0, 'f', 1));
    const QString target = QStringLiteral("<=1.1x the shell's SELECT DogumGunu");
    // Until the window shows after the one reminder, answered at once: no
    // less than until the reminder shows.
    printRow(QStringLiteral("last customer reminded - empty"), beyondEmpty(firstReminder, emptyWindow), target);
    printRow(QStringLiteral("window, no one reminded - empty"), beyondEmpty(window, emptyWindow), target);
    printLine({});
}

} // namespace StartUpFigures
