#include "WindowFigures.h"

#include "BenchFigures.h"
#include "DBGrid.h"
#include "KeyInput.h"
#include "Menu.h"
#include "ServerFigures.h"
#include "Store.h"
#include "Table.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <random>

using namespace customer;
using BenchFigures::ActionTimes;
using BenchFigures::printLine;
using BenchFigures::printSpread;

namespace WindowFigures {

namespace {

// Generated birthdays fall on days 1 to 28: the start-up scan reads every
// birthday and reminds of no one.
const QDate noBirthdayToday(2026, 1, 30);

// Everything the action left to do: events, then the repaint of what changed.
void letWindowCatchUp()
{
    QApplication::processEvents();
}

// A key that types no character (Down, Backspace).
void pressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The day's copy of the tables is left out: it runs beside the window on a
// thread of its own and would copy the whole shared data set. (The window
// owns the copy's object: it cannot be deleted from outside.)
void markDaysCopyTaken(const QString& folder)
{
    BenchFigures::markDaysCopyTaken(folder, noBirthdayToday);
}

// The window as the program makes it, after the birthday scan of its first
// showing, shown and painted, with the whole list taken in.
std::unique_ptr<TMenu1> openWindow(const QString& folder)
{
    auto window = std::make_unique<TMenu1>(folder);
    window->setClock([] { return noBirthdayToday; });
    QSignalSpy completed(window->Table1(), &data::Table::listCompleted);
    window->show();
    if (!window->Table1()->listComplete() && !completed.wait(600000))
        qFatal("the list never came");
    letWindowCatchUp();
    return window;
}

template <typename T> T* child(const TMenu1& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

// Until the window is on screen with its first card and names, the rest of
// the list still coming beside it: what the user waits for before working.
// Each window is closed after its time is taken.
ActionTimes firstCardTimes(const QString& place)
{
    ActionTimes shown;
    for (int round = 0; round < 5; ++round) {
        std::unique_ptr<TMenu1> window;
        shown.time([&] {
            window = std::make_unique<TMenu1>(place);
            window->setClock([] { return noBirthdayToday; });
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get()))
                qFatal("the window never showed");
            letWindowCatchUp();
        });
    }
    return shown;
}

void printFirstCard(const ActionTimes& shown, double baseline, const QString& target)
{
    BenchFigures::printRow(QStringLiteral("window: first card shown, list coming"), {shown.wall().median, baseline},
                           target);
}

void measureOpen(const QString& folder, const QString& veri)
{
    const ActionTimes shown = firstCardTimes(folder);
    printFirstCard(shown, BenchFigures::shell(5, veri, QStringLiteral("SELECT Id, Isim FROM Veri")),
                   QStringLiteral("<=1.0x the shell's SELECT Id, Isim"));
    const auto open = BenchFigures::sideBySide(
        5, [&] { openWindow(folder); }, veri, QStringLiteral("SELECT Id, Isim FROM Veri; SELECT DogumGunu FROM Veri"));
    BenchFigures::printRow(QStringLiteral("window: open, whole list and scan"), open,
                           QStringLiteral("shell: the list and the birthdays"));
}

// Down in the grid, from random places: the card, the picture area and the
// status bar follow, and the window repaints.
void measureMoves(TMenu1& window)
{
    auto* grid = child<dbcontrols::DBGrid>(window, "DBGrid1");
    const int rows = grid->model()->rowCount();
    std::mt19937 random(7);
    ActionTimes jumps, moves;
    for (int start = 0; start < 100; ++start) {
        jumps.time([&] {
            grid->setCurrentIndex(grid->model()->index(int(random() % uint(rows - 11)), 0));
            letWindowCatchUp();
        });
        for (int move = 0; move < 10; ++move)
            moves.time([&] {
                pressKey(grid, Qt::Key_Down);
                letWindowCatchUp();
            });
    }
    printSpread(QStringLiteral("window: move + card repainted"), moves, QStringLiteral("<1 ms median, <4 ms worst"));
    printSpread(QStringLiteral("window: jump to a far row + card"), jumps, QStringLiteral("(a click, not a key)"));
}

// Typed into the search box and taken back, each key until the grid shows the result.
void measureSearch(TMenu1& window)
{
    child<QToolButton>(window, "SpeedButton2")->click();
    auto* box = child<QLineEdit>(window, "Edit1");
    box->setFocus();
    letWindowCatchUp();
    const QStringList shown {QStringLiteral("a"),         QStringLiteral("ay"),       QStringLiteral("ayş"),
                             QStringLiteral("ay (back)"), QStringLiteral("a (back)"), QStringLiteral("\"\" (back)")};
    std::vector<ActionTimes> keys(size_t(shown.size()));
    const auto key = [&](size_t k, const std::function<void()>& press) {
        keys[k].time([&] {
            press();
            letWindowCatchUp();
        });
    };
    for (int round = 0; round < 11; ++round) {
        key(0, [&] { typeText(box, QStringLiteral("a")); });
        key(1, [&] { typeText(box, QStringLiteral("y")); });
        key(2, [&] { typeText(box, QStringLiteral("ş")); });
        for (size_t k = 3; k < 6; ++k)
            key(k, [&] { pressKey(box, Qt::Key_Backspace); });
    }
    for (size_t k = 0; k < keys.size(); ++k)
        printSpread(QStringLiteral("window: keystroke %1").arg(shown[qsizetype(k)]), keys[k],
                    QStringLiteral("<5 ms median, <16 ms worst"));
}

void measurePost(TMenu1& window, const QString& veri)
{
    data::Table& customers = *window.Table1();
    auto* save = child<QToolButton>(window, "SpeedButton3");
    int n = 0;
    ActionTimes clicks;
    // Typing into the card is not timed: only the click and what it repaints.
    const auto shell = BenchFigures::sideBySide(
        7,
        [&] {
            customers.setAsString(VeriColumn::Tel1, QStringLiteral("0532 000 %1").arg(++n));
            letWindowCatchUp();
            clicks.time([&] {
                save->click();
                letWindowCatchUp();
            });
        },
        veri, QStringLiteral("UPDATE Veri SET Tel1='0532 111 2233' WHERE Id=5"));
    BenchFigures::printRow(QStringLiteral("window: \"Kaydet\" (post + flush)"), {clicks.wall().median, shell.shell},
                           QStringLiteral("<=1.5x"));
}

void measureActions(TMenu1& window)
{
    printLine(QStringLiteral("  resident memory with the window open: %1 MB (<100 MB at 1M)")
                  .arg(BenchFigures::residentKb() / 1024));
    measureMoves(window);
    measureSearch(window);
}

} // namespace

void measure(const QString& folder, int rows)
{
    const QString veri = folder + u'/' + Store::VeriFile;
    printLine(QStringLiteral("%1 customers, the main window").arg(rows));
    markDaysCopyTaken(folder);
    measureOpen(folder, veri);
    std::unique_ptr<TMenu1> window = openWindow(folder);
    measureActions(*window);
    measurePost(*window, veri);
    printLine({});
}

void measureOnServer(const QString& place, int rows)
{
    printLine(QStringLiteral("%1 customers on the server, the main window").arg(rows));
    markDaysCopyTaken(place);
    const ActionTimes shown = firstCardTimes(place);
    printFirstCard(shown, BenchFigures::psqlOnce(ServerFigures::databaseOf(rows), ServerFigures::psqlListRead),
                   QStringLiteral("<=1.0x psql's COPY of id, isim"));
    std::unique_ptr<TMenu1> window;
    const double open = BenchFigures::once([&] { window = openWindow(place); });
    printLine(QStringLiteral("  window: open, whole list and scan       %1 ms").arg(open, 0, 'f', 0));
    measureActions(*window);
    printLine({});
}

} // namespace WindowFigures
