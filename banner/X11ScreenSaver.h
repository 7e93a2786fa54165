#pragma once

struct xcb_connection_t;

// Holds off the X server's own screen saver, and with it the timers of
// display power saving, through a connection of its own: the suspension
// belongs to that connection, so the server lifts it by itself when the
// connection closes, even after a crash, and each banner's is its own. A
// display already dark is switched on once. Does nothing where there is no
// X display.
class X11ScreenSaver {
public:
    X11ScreenSaver();
    ~X11ScreenSaver();
    X11ScreenSaver(const X11ScreenSaver&) = delete;
    X11ScreenSaver& operator=(const X11ScreenSaver&) = delete;

    bool active() const;

private:
    void suspendSaver();
    void wakeDisplay();

    xcb_connection_t* m_connection = nullptr;
    bool m_saverSuspended = false;
};
