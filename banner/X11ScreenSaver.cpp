#include "X11ScreenSaver.h"

#include <xcb/dpms.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

bool hasExtension(xcb_connection_t* connection, xcb_extension_t* extension)
{
    const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection, extension);
    return data && data->present;
}

} // namespace

X11ScreenSaver::X11ScreenSaver() : m_connection(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(m_connection))
        return;
    suspendSaver();
    wakeDisplay();
    xcb_flush(m_connection);
}

X11ScreenSaver::~X11ScreenSaver()
{
    // Closing the connection lifts this client's suspension; another
    // banner's stays.
    xcb_disconnect(m_connection);
}

bool X11ScreenSaver::active() const
{
    return m_saverSuspended;
}

void X11ScreenSaver::suspendSaver()
{
    if (!hasExtension(m_connection, &xcb_screensaver_id))
        return;
    // A saver already showing goes away; then its timer stops. The
    // suspension holds off display power saving's timers as well.
    xcb_force_screen_saver(m_connection, XCB_SCREEN_SAVER_RESET);
    xcb_screensaver_suspend(m_connection, 1);
    m_saverSuspended = true;
}

// Once, at the start: a display power saving has already darkened comes on.
// Power saving itself stays as the user set it, so nothing is left changed
// should the banner die.
void X11ScreenSaver::wakeDisplay()
{
    if (!hasExtension(m_connection, &xcb_dpms_id))
        return;
    const std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> info(
        xcb_dpms_info_reply(m_connection, xcb_dpms_info(m_connection), nullptr), &std::free);
    if (info && info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON)
        xcb_dpms_force_level(m_connection, XCB_DPMS_DPMS_MODE_ON);
}
