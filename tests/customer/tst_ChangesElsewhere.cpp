/*
 * Opens the main window on empty tables in a temporary folder, lets a separate sqlite3 process
 * insert one customer, and waits for the grid to show the row with no refresh requested here. It
 * then clicks a button and collects the name from the reminder that comes up, following the
 * outside row from file to list to reminder.
 */
#include "Briloayar.h"
#include "DesktopProbe.h"
#include "Dialogs.h"
#include "Hatirlat.h"
#include "Menu.h"
#include "Store.h"
#include "WindowsLeftOpen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace customer;

// The program on a real desktop while another program (here the sqlite3
// shell) writes the customer table.
class tst_ChangesElsewhere : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void customerAddedByTheShellIsListedAndReminded();
};

void tst_ChangesElsewhere::cleanup()
{
    support::Dialogs::clearAsked();
    support::Dialogs::answerInstead(false);
    support::verifyNoWindowLeftOpen();
}

void tst_ChangesElsewhere::customerAddedByTheShellIsListedAndReminded()
{
    // cleanup() switches this back even when a failed check leaves the test early.
    support::Dialogs::answerInstead(true);
    QTemporaryDir dir;
    Store::createTables(dir.path());
    auto menu = std::make_unique<TMenu1>(dir.path());
    // Pinned to the day and month of the inserted 15.04.1990, so the birthday falls due whenever
    // the test runs.
    menu->setClock([] { return QDate(2026, 4, 15); });
    TAyarlar1 ayarlar(*menu->Table2());
    THatirlat1 hatirlat;
    menu->setReminderDialogs(&ayarlar, &hatirlat);
    menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    auto* grid = menu->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    QCOMPARE(grid->model()->rowCount(), 0);

    QProcess shell;
    shell.start(QStringLiteral("sqlite3"),
                {QDir(dir.path()).filePath(Store::VeriFile),
                 QStringLiteral("INSERT INTO Veri (Isim, Tel1, DogumGunu) VALUES ('Şule Yılmaz', '0216 111 22 33', "
                                "'15.04.1990')")});
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.exitCode(), 0);

    const auto listed = [&] {
        // The count is tested first, so row 0 is read only once it exists.
        return grid->model()->rowCount() == 1
               && grid->model()->index(0, 0).data().toString() == QStringLiteral("Şule Yılmaz");
    };
    QVERIFY(DesktopProbe::eventually(QDeadlineTimer(10000), listed));
    QCOMPARE(menu->Table1()->asString(VeriColumn::Tel1), QStringLiteral("0216 111 22 33"));

    QStringList reminded;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QApplication::activeModalWidget() != &hatirlat)
            return;
        reminded << hatirlat.findChild<QLabel*>(QStringLiteral("Label2"))->text();
        hatirlat.findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
    });
    // Runs before the click because reminded is compared as soon as click() returns; the timer
    // must answer the dialog during that call.
    poll.start(10);
    menu->findChild<QToolButton*>(QStringLiteral("SpeedButton8"))->click();
    QCOMPARE(reminded, QStringList {QStringLiteral("Şule Yılmaz")});
    // Ends the menu before the two dialogs whose addresses it was given; at scope exit they would
    // go first.
    menu.reset();
}

QTEST_MAIN(tst_ChangesElsewhere)
#include "tst_ChangesElsewhere.moc"
