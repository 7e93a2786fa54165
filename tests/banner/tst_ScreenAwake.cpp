#include "X11ScreenSaver.h"

#include <QTest>

#include <xcb/dpms.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

// The X server's display power saving while banners hold the screen on:
// the user's setting is never changed (so a banner that dies leaves nothing
// behind, and one banner ending never undoes another's), and a display that
// is already dark comes on.
class tst_ScreenAwake : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void powerSavingSettingIsLeftAlone_data();
    void powerSavingSettingIsLeftAlone();
    void darkDisplayComesOn();

private:
    std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> dpmsInfo() const;
    void setPowerSaving(bool on);
    void roundTrip() const;

    xcb_connection_t* m_x = nullptr;
};

void tst_ScreenAwake::initTestCase()
{
    m_x = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(m_x));
    const xcb_query_extension_reply_t* dpms = xcb_get_extension_data(m_x, &xcb_dpms_id);
    if (!dpms || !dpms->present)
        QSKIP("the test display has no power management");
}

void tst_ScreenAwake::cleanupTestCase()
{
    xcb_disconnect(m_x);
}

std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> tst_ScreenAwake::dpmsInfo() const
{
    return {xcb_dpms_info_reply(m_x, xcb_dpms_info(m_x), nullptr), &std::free};
}

void tst_ScreenAwake::setPowerSaving(bool on)
{
    if (on)
        xcb_dpms_enable(m_x);
    else
        xcb_dpms_disable(m_x);
    roundTrip();
}

// A request with a reply: every request sent before it has been carried out.
void tst_ScreenAwake::roundTrip() const
{
    std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
}

void tst_ScreenAwake::powerSavingSettingIsLeftAlone_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("power saving on") << true;
    QTest::newRow("power saving off") << false;
}

// Two banners overlapping, the first ending first, then the second dying
// without a word: the setting reads as the user left it all along.
void tst_ScreenAwake::powerSavingSettingIsLeftAlone()
{
    QFETCH(bool, on);
    setPowerSaving(on);
    auto first = std::make_unique<X11ScreenSaver>();
    QVERIFY(first->active());
    QCOMPARE(bool(dpmsInfo()->state), on);
    auto second = std::make_unique<X11ScreenSaver>();
    first.reset();
    QCOMPARE(bool(dpmsInfo()->state), on);
    second.reset();
    QCOMPARE(bool(dpmsInfo()->state), on);
}

void tst_ScreenAwake::darkDisplayComesOn()
{
    setPowerSaving(true);
    xcb_dpms_force_level(m_x, XCB_DPMS_DPMS_MODE_OFF);
    roundTrip();
    if (dpmsInfo()->power_level != XCB_DPMS_DPMS_MODE_OFF)
        QSKIP("the test display does not switch off");
    const X11ScreenSaver awake;
    QCOMPARE(dpmsInfo()->power_level, XCB_DPMS_DPMS_MODE_ON);
    QVERIFY(dpmsInfo()->state);
}

QTEST_GUILESS_MAIN(tst_ScreenAwake)
#include "tst_ScreenAwake.moc"
