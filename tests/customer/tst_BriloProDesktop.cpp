#include "Store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The real BriloPro on a desktop with a window manager and a notification
// area, driven with xdotool as a user would.
class tst_BriloProDesktop : public QObject {
    Q_OBJECT
private slots:
    void missingTablesShowErrorAndEnd();
    void trayDoubleClickRestores_data();
    void trayDoubleClickRestores();
    void cleanupTestCase();

private:
    static QString xdotool(const QStringList& arguments);
    // The visible window of the process with exactly that title; empty when none.
    static QString visibleWindow(qint64 pid, const QString& title);
    void startWithTables();

    QTemporaryDir m_tablesDir;
    QProcess m_program;
};

QString tst_BriloProDesktop::xdotool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString tst_BriloProDesktop::visibleWindow(qint64 pid, const QString& title)
{
    const QStringList windows =
        xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid), "--classname", "BriloPro"})
            .split(u'\n', Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        if (xdotool({"getwindowname", window}) == title)
            return window;
    }
    return {};
}

void tst_BriloProDesktop::missingTablesShowErrorAndEnd()
{
    QTemporaryDir emptyDir;
    QProcess program;
    program.setWorkingDirectory(emptyDir.path());
    program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(program.waitForStarted());
    QString box;
    QTRY_VERIFY_WITH_TIMEOUT(!(box = visibleWindow(program.processId(), "BriloPro")).isEmpty(), 10000);
    QVERIFY(visibleWindow(program.processId(), "BriloPro 1.1").isEmpty());
    xdotool({"windowactivate", "--sync", box});
    xdotool({"key", "Return"});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QDir(emptyDir.path()).entryList(QDir::Files).isEmpty()); // nothing created
}

void tst_BriloProDesktop::startWithTables()
{
    customer::Store::createTables(m_tablesDir.path());
    m_program.setWorkingDirectory(m_tablesDir.path());
    m_program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloPro"), {});
    QVERIFY(m_program.waitForStarted());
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
    QTRY_VERIFY_WITH_TIMEOUT(!(window = mainWindow()).isEmpty(), 10000);
    QString trayIcon; // the icon's window, embedded in the notification area
    QTRY_VERIFY_WITH_TIMEOUT(!(trayIcon = visibleWindow(m_program.processId(), "BriloPro")).isEmpty(), 10000);

    xdotool({"windowminimize", "--sync", window});
    QTRY_VERIFY_WITH_TIMEOUT(mainWindow().isEmpty(), 10000);

    xdotool({"mousemove", "--window", trayIcon, "8", "8", "click", "--repeat", "2", "--delay", "60", button});
    QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().isEmpty(), 10000);
    QTRY_COMPARE(xdotool({"getactivewindow"}), mainWindow());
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
