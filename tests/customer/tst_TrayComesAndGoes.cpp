// The real BriloPro on a desktop whose notification area goes away and comes
// back while the program runs (a panel restart): without it, minimising is
// an ordinary minimise; with it back, so is the icon. The test runs the
// notification area itself, on a desktop started without one.
#include "DesktopProbe.h"
#include "Store.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

class tst_TrayComesAndGoes : public QObject {
    Q_OBJECT
private slots:
    void minimiseFollowsTheTray();
    void cleanup();

private:
    void startTray();
    void stopTray();
    // The visible window of the program with exactly that title; empty when none.
    QString visibleWindow(const QString& title) const
    {
        return DesktopProbe::visibleWindow(m_program.processId(), QStringLiteral("BriloPro"), title);
    }
    // Whether the window manager lists the window (minimised or not).
    static bool inWindowList(const QString& window);
    bool eventually(const std::function<bool()>& condition) const
    {
        return DesktopProbe::eventually(m_deadline, condition);
    }
    QDeadlineTimer m_deadline;
    QTemporaryDir m_tablesDir;
    QProcess m_program;
    QProcess m_tray;
};

bool tst_TrayComesAndGoes::inWindowList(const QString& window)
{
    const QString hexId = QStringLiteral("0x") + QString::number(window.toULongLong(), 16);
    const QString list = DesktopProbe::rootProperty(QStringLiteral("_NET_CLIENT_LIST"));
    return list.contains(QRegularExpression(QRegularExpression::escape(hexId) + QStringLiteral("\\b")));
}

void tst_TrayComesAndGoes::startTray()
{
    m_tray.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120", "--height", "24"});
    QVERIFY(m_tray.waitForStarted(5000));
}

void tst_TrayComesAndGoes::stopTray()
{
    m_tray.kill();
    QVERIFY(m_tray.waitForFinished(5000));
}

void tst_TrayComesAndGoes::minimiseFollowsTheTray()
{
    m_deadline.setRemainingTime(80000);
    startTray();
    customer::Store::createTables(m_tablesDir.path());
    m_program.setWorkingDirectory(m_tablesDir.path());
    m_program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(m_program.waitForStarted(5000));
    QString window;
    QVERIFY2(eventually([&] { return !(window = visibleWindow("BriloPro 1.1")).isEmpty(); }), "the main window shows");
    QVERIFY2(eventually([&] { return !visibleWindow("BriloPro").isEmpty(); }), "the tray icon shows");

    // Hidden in the tray, the window is out of the window list; when the
    // tray goes, the window comes back into it, minimised.
    QVERIFY(DesktopProbe::xdotool({"windowminimize", window}));
    QVERIFY2(eventually([&] { return !inWindowList(window); }), "minimised into the tray");
    stopTray();
    QVERIFY2(eventually([&] { return inWindowList(window); }), "back in the window list when the tray goes");
    QVERIFY(DesktopProbe::xdotool({"windowactivate", window}));
    QVERIFY2(eventually([&] { return visibleWindow("BriloPro 1.1") == window; }), "restored from the list");

    // No tray: an ordinary minimise.
    QVERIFY(DesktopProbe::xdotool({"windowminimize", window}));
    QVERIFY2(eventually([&] { return visibleWindow("BriloPro 1.1").isEmpty(); }), "minimised");
    QTest::qWait(1000); // the program's own reaction to the minimise comes on its next turn
    QVERIFY2(inWindowList(window), "still in the window list");
    QVERIFY(DesktopProbe::xdotool({"windowactivate", window}));
    QVERIFY2(eventually([&] { return visibleWindow("BriloPro 1.1") == window; }), "restored from the list");

    // The tray comes back, and with it the icon that the minimised window hides into.
    startTray();
    QString trayIcon;
    QVERIFY2(eventually([&] { return !(trayIcon = visibleWindow("BriloPro")).isEmpty(); }), "the icon is back");
    QVERIFY(DesktopProbe::xdotool({"windowminimize", window}));
    QVERIFY2(eventually([&] { return !inWindowList(window); }), "minimised into the tray again");
    QVERIFY(DesktopProbe::xdotool(
        {"mousemove", "--window", trayIcon, "8", "8", "click", "--repeat", "2", "--delay", "60", "1"}));
    QVERIFY2(eventually([&] { return visibleWindow("BriloPro 1.1") == window; }), "restored by the icon");
}

void tst_TrayComesAndGoes::cleanup()
{
    for (QProcess* process : {&m_program, &m_tray}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
}

QTEST_GUILESS_MAIN(tst_TrayComesAndGoes)
#include "tst_TrayComesAndGoes.moc"
