#include "DesktopProbe.h"
#include "WindowsLeftOpen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The banner program as the shop starts it, on the test desktop: the screen
// stays on while it runs, and a second start brings the first to the front.
class tst_BannerRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void screenStaysOnWhileBannerRuns();
    void secondStartRaisesFirst();
    void crashedRunDoesNotBlockNext();

private:
    std::unique_ptr<QProcess> startBanner();
    bool saverOn() const;
    // Whether `condition` came true before the function's time ran out.
    bool eventually(const std::function<bool()>& condition) const;

    // Per test function, within its time limit (half the suite's 180 s).
    static constexpr int FunctionBudgetMs = 60000;
    QDeadlineTimer m_deadline;

    xcb_connection_t* m_x = nullptr;
    std::unique_ptr<QTemporaryDir> m_home;
    std::vector<std::unique_ptr<QProcess>> m_banners;
};

namespace {

constexpr int SaverTimeoutSeconds = 2;
const QString BannerTitle = QStringLiteral("Reklam");

bool bannerShown()
{
    return DesktopProbe::windowsTitled(BannerTitle) == 1;
}

// The banner's windows on screen: the banner, and its menu once it is open.
int visibleWindowsOf(const QProcess& program)
{
    const QString found = DesktopProbe::xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                       QStringLiteral("--pid"), QString::number(program.processId())});
    return found.isEmpty() ? 0 : int(found.split(QLatin1Char('\n')).size());
}

} // namespace

void tst_BannerRun::initTestCase()
{
    m_x = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(m_x));
    xcb_set_screen_saver(m_x, SaverTimeoutSeconds, 0, XCB_BLANKING_PREFERRED, XCB_EXPOSURES_ALLOWED);
    xcb_flush(m_x);
}

void tst_BannerRun::cleanupTestCase()
{
    xcb_disconnect(m_x);
}

// Each run gets a home of its own: its settings folder and runtime folder,
// and no session bus, so that the X server's own saver is what is held off.
bool tst_BannerRun::eventually(const std::function<bool()>& condition) const
{
    return DesktopProbe::eventually(m_deadline, condition);
}

void tst_BannerRun::init()
{
    m_deadline.setRemainingTime(FunctionBudgetMs);
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("config")));
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("run")));
    QFile settings(m_home->filePath(QStringLiteral("config/Reklam.INI")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Ayarlar]\r\nMesaj=Indirim\r\nHiz=50\r\n");
}

void tst_BannerRun::cleanup()
{
    for (const auto& banner : m_banners) {
        banner->kill();
        banner->waitForFinished();
    }
    m_banners.clear();
    QVERIFY2(
        DesktopProbe::eventually(QDeadlineTimer(10000), [] { return DesktopProbe::windowsTitled(BannerTitle) == 0; }),
        "the banners are gone");
    support::verifyNoWindowLeftOpen();
}

std::unique_ptr<QProcess> tst_BannerRun::startBanner()
{
    auto banner = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home->filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home->filePath(QStringLiteral("run")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    banner->setProcessEnvironment(environment);
    banner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    banner->start(QStringLiteral(PROJECT_BIN_DIR "/Reklam"), {});
    return banner;
}

bool tst_BannerRun::saverOn() const
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    const std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(m_x, xcb_screensaver_query_info(m_x, root), nullptr), &std::free);
    return info && info->state == XCB_SCREENSAVER_STATE_ON;
}

// The saver comes on by itself within a few seconds; not while the banner
// runs (10 s); and again after "Kapat" has ended the banner.
void tst_BannerRun::screenStaysOnWhileBannerRuns()
{
    QTRY_VERIFY_WITH_TIMEOUT(saverOn(), 3 * SaverTimeoutSeconds * 1000);
    // As a key press would: the saver goes off and its timer starts again.
    xcb_force_screen_saver(m_x, XCB_SCREEN_SAVER_RESET);
    xcb_flush(m_x);

    m_banners.push_back(startBanner());
    QProcess& banner = *m_banners.back();
    QVERIFY2(eventually(bannerShown), "the banner shows");
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 10000) {
        QVERIFY2(!saverOn(), qPrintable(QStringLiteral("saver on after %1 ms").arg(running.elapsed())));
        QTest::qWait(200);
    }

    // The context menu's last item: "Kapat".
    QVERIFY(DesktopProbe::xdotool({QStringLiteral("mousemove"), QStringLiteral("400"), QStringLiteral("400"),
                                   QStringLiteral("click"), QStringLiteral("3")}));
    QVERIFY2(eventually([&] { return visibleWindowsOf(banner) == 2; }), "the menu shows");
    QVERIFY(DesktopProbe::xdotool({QStringLiteral("key"), QStringLiteral("Up"), QStringLiteral("Return")}));
    QVERIFY(banner.waitForFinished(5000));
    QCOMPARE(banner.exitStatus(), QProcess::NormalExit);
    QCOMPARE(banner.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(saverOn(), 3 * SaverTimeoutSeconds * 1000);
}

// Another window on top; the second start ends at once and the one banner
// there is comes to the front.
void tst_BannerRun::secondStartRaisesFirst()
{
    m_banners.push_back(startBanner());
    QVERIFY2(eventually(bannerShown), "the banner shows");
    QWidget other;
    other.setWindowTitle(QStringLiteral("Başka bir pencere"));
    other.showFullScreen();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(DesktopProbe::activeWindowTitle(), other.windowTitle());

    m_banners.push_back(startBanner());
    QProcess& second = *m_banners.back();
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(eventually([] { return DesktopProbe::activeWindowTitle() == BannerTitle; }),
             "the banner comes to the front");
    QCOMPARE(DesktopProbe::windowsTitled(BannerTitle), 1);
}

void tst_BannerRun::crashedRunDoesNotBlockNext()
{
    m_banners.push_back(startBanner());
    QVERIFY2(eventually(bannerShown), "the banner shows");
    m_banners.back()->kill();
    QVERIFY(m_banners.back()->waitForFinished());
    QVERIFY2(eventually([] { return DesktopProbe::windowsTitled(BannerTitle) == 0; }), "the killed banner is gone");

    m_banners.push_back(startBanner());
    QVERIFY2(eventually(bannerShown), "the next banner shows");
    QCOMPARE(m_banners.back()->state(), QProcess::Running);
}

QTEST_MAIN(tst_BannerRun)
#include "tst_BannerRun.moc"
