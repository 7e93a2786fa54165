#include "DesktopProbe.h"
#include "Store.h"
#include "Table.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// The real BriloPro on a desktop with a window manager and a notification
// area, driven with xdotool as a user would. On a loaded machine the program
// and xdotool may each stall for seconds: every wait polls against one
// deadline per row, by the clock rather than by counting polls as QTRY_*
// does, and no xdotool call waits for the window manager itself.
namespace {

const QString MainTitle = QStringLiteral("BriloPro 1.1");
const QString ReminderTitle = QStringLiteral("Hatırlatıcı");

} // namespace

class tst_BriloProDesktop : public QObject {
    Q_OBJECT
private slots:
    void init();
    void missingTablesShowErrorAndEnd();
    void trayDoubleClickRestores_data();
    void trayDoubleClickRestores();
    void secondStartInSameFolderRaisesFirst_data();
    void secondStartInSameFolderRaisesFirst();
    void anotherFolderRunsBeside();
    void remindersComeBeforeTheWindow();
    void cleanupTestCase();

private:
    // The visible window of the process with exactly that title; empty when none.
    static QString visibleWindow(qint64 pid, const QString& title)
    {
        return DesktopProbe::visibleWindow(pid, QStringLiteral("BriloPro"), title);
    }
    // Whether `condition` came true before the row's time ran out.
    bool eventually(const std::function<bool()>& condition) const
    {
        return DesktopProbe::eventually(m_deadline, condition);
    }
    int remainingMs() const { return int(m_deadline.remainingTime()); }
    void startWithTables();
    // The running program's main window once it shows; empty when it does not.
    QString shownMainWindow();

    // Per row: three rows that all run out of time still end inside the
    // function's time limit (half the suite's 180 s, for all rows together).
    static constexpr int RowBudgetMs = 25000;
    QDeadlineTimer m_deadline;
    QTemporaryDir m_tablesDir;
    QProcess m_program;
};

void tst_BriloProDesktop::init()
{
    m_deadline.setRemainingTime(RowBudgetMs);
}

void tst_BriloProDesktop::missingTablesShowErrorAndEnd()
{
    QTemporaryDir emptyDir;
    QProcess program;
    program.setWorkingDirectory(emptyDir.path());
    program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(program.waitForStarted(remainingMs()));
    QString box;
    QVERIFY2(eventually([&] { return !(box = visibleWindow(program.processId(), "BriloPro")).isEmpty(); }),
             "the error box shows");
    QVERIFY(visibleWindow(program.processId(), "BriloPro 1.1").isEmpty());
    QVERIFY(DesktopProbe::xdotool({"windowactivate", box}));
    QVERIFY2(eventually([&] { return DesktopProbe::xdotoolOutput({"getactivewindow"}) == box; }),
             "the error box is active");
    QVERIFY(DesktopProbe::xdotool({"key", "Return"}));
    QVERIFY(program.waitForFinished(remainingMs()));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QDir(emptyDir.path()).entryList(QDir::Files).isEmpty()); // nothing created
}

void tst_BriloProDesktop::startWithTables()
{
    customer::Store::createTables(m_tablesDir.path());
    m_program.setWorkingDirectory(m_tablesDir.path());
    m_program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(m_program.waitForStarted(remainingMs()));
}

void tst_BriloProDesktop::trayDoubleClickRestores_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("left") << "1";
    QTest::newRow("middle") << "2";
    QTest::newRow("right") << "3";
}

void tst_BriloProDesktop::trayDoubleClickRestores()
{
    QFETCH(QString, button);
    if (m_program.state() == QProcess::NotRunning)
        startWithTables();
    const auto mainWindow = [this] { return visibleWindow(m_program.processId(), "BriloPro 1.1"); };
    QString window;
    QVERIFY2(eventually([&] { return !(window = mainWindow()).isEmpty(); }), "the main window shows");
    QString trayIcon; // the icon's window, embedded in the notification area
    QVERIFY2(eventually([&] { return !(trayIcon = visibleWindow(m_program.processId(), "BriloPro")).isEmpty(); }),
             "the tray icon shows");

    QVERIFY(DesktopProbe::xdotool({"windowminimize", window}));
    QVERIFY2(eventually([&] { return mainWindow().isEmpty(); }), "the minimised window hides");

    QVERIFY(DesktopProbe::xdotool(
        {"mousemove", "--window", trayIcon, "8", "8", "click", "--repeat", "2", "--delay", "60", button}));
    QVERIFY2(eventually([&] { return !(window = mainWindow()).isEmpty(); }), "the main window is back");
    QVERIFY2(eventually([&] { return DesktopProbe::xdotoolOutput({"getactivewindow"}) == window; }),
             "the main window is active");
}

QString tst_BriloProDesktop::shownMainWindow()
{
    if (m_program.state() == QProcess::NotRunning)
        startWithTables();
    QString window;
    eventually([&] { return !(window = visibleWindow(m_program.processId(), MainTitle)).isEmpty(); });
    return window;
}

void tst_BriloProDesktop::secondStartInSameFolderRaisesFirst_data()
{
    QTest::addColumn<bool>("inTray");
    QTest::newRow("window shown") << false;
    QTest::newRow("window in the tray") << true;
}

// The second start ends with 0 and the first window comes back, in front:
// one window for the folder.
void tst_BriloProDesktop::secondStartInSameFolderRaisesFirst()
{
    QFETCH(bool, inTray);
    QString window = shownMainWindow();
    QVERIFY2(!window.isEmpty(), "the main window shows");
    if (inTray) {
        QVERIFY(DesktopProbe::xdotool({"windowminimize", window}));
        QVERIFY2(eventually([&] { return visibleWindow(m_program.processId(), MainTitle).isEmpty(); }),
                 "the minimised window hides");
    }

    QProcess second;
    second.setWorkingDirectory(m_tablesDir.path());
    second.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(second.waitForFinished(remainingMs()));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(eventually([&] { return !(window = visibleWindow(m_program.processId(), MainTitle)).isEmpty(); }),
             "the first window is back");
    QVERIFY2(eventually([&] { return DesktopProbe::xdotoolOutput({"getactivewindow"}) == window; }),
             "the first window is active");
    QCOMPARE(DesktopProbe::windowsTitled(MainTitle), 1);
}

// Another folder is another counter: both windows stay.
void tst_BriloProDesktop::anotherFolderRunsBeside()
{
    QVERIFY2(!shownMainWindow().isEmpty(), "the main window shows");
    QTemporaryDir otherDir;
    customer::Store::createTables(otherDir.path());
    QProcess other;
    other.setWorkingDirectory(otherDir.path());
    other.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(other.waitForStarted(remainingMs()));
    const bool shown = eventually([&] { return !visibleWindow(other.processId(), MainTitle).isEmpty(); });
    const int windows = DesktopProbe::windowsTitled(MainTitle);
    other.terminate();
    other.waitForFinished(5000);
    QVERIFY2(shown, "the second folder's window shows");
    QCOMPARE(windows, 2);
}

// Today's birthdays are answered before the main window is ever on screen;
// meanwhile neither the tray icon nor a second start in the same folder
// shows it, the second start bringing the reminder to the front.
void tst_BriloProDesktop::remindersComeBeforeTheWindow()
{
    QTemporaryDir folder;
    customer::Store::createTables(folder.path());
    {
        std::unique_ptr<data::Table> veri(customer::Store::createTable1(nullptr, folder.path()));
        veri->open();
        for (const QString& name : {QStringLiteral("Ahmet Yılmaz"), QStringLiteral("Şule Kaya")}) {
            veri->append();
            veri->setAsString(customer::VeriColumn::Isim, name);
            veri->setAsString(customer::VeriColumn::DogumGunu,
                              QDate::currentDate().addYears(-30).toString(QStringLiteral("dd.MM.yyyy")));
            veri->post();
        }
    }
    QProcess program;
    program.setWorkingDirectory(folder.path());
    program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(program.waitForStarted(remainingMs()));
    const auto ended = qScopeGuard([&] {
        program.terminate();
        program.waitForFinished(5000);
    });
    QString reminder;
    QVERIFY2(eventually([&] { return !(reminder = visibleWindow(program.processId(), ReminderTitle)).isEmpty(); }),
             "the first reminder shows");
    QVERIFY2(visibleWindow(program.processId(), MainTitle).isEmpty(), "no main window under the first reminder");

    QString trayIcon;
    QVERIFY2(eventually([&] { return !(trayIcon = visibleWindow(program.processId(), "BriloPro")).isEmpty(); }),
             "the tray icon shows");
    QVERIFY(DesktopProbe::xdotool(
        {"mousemove", "--window", trayIcon, "8", "8", "click", "--repeat", "2", "--delay", "60", "1"}));
    QProcess second;
    second.setWorkingDirectory(folder.path());
    second.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(second.waitForFinished(remainingMs()));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(eventually([&] { return DesktopProbe::xdotoolOutput({"getactivewindow"}) == reminder; }),
             "the reminder is in front");
    QVERIFY2(visibleWindow(program.processId(), MainTitle).isEmpty(), "the main window still waits");

    QVERIFY(DesktopProbe::answeredBeforeMainShows(program.processId(), QStringLiteral("BriloPro"), ReminderTitle,
                                                  MainTitle, m_deadline));
}

void tst_BriloProDesktop::cleanupTestCase()
{
    if (m_program.state() == QProcess::NotRunning)
        return;
    m_program.terminate();
    m_program.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(tst_BriloProDesktop)
#include "tst_BriloProDesktop.moc"
