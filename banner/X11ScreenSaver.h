#pragma once

struct xcb_connection_t;

// Holds off the X server's own screen saver and display power saving through
// a connection of its own: the saver is suspended (the server lifts that by
// itself when the connection closes, even after a crash) and display power
// management, when the server has it switched on, is switched off, which also
// wakes a display that is already dark. The destructor puts both back.
// Does nothing where there is no X display.
class X11ScreenSaver {
public:
    X11ScreenSaver();
    ~X11ScreenSaver();
    X11ScreenSaver(const X11ScreenSaver&) = delete;
    X11ScreenSaver& operator=(const X11ScreenSaver&) = delete;

    bool active() const;

private:
    void suspendSaver();
    void keepDisplayOn();

    xcb_connection_t* m_connection = nullptr;
    bool m_saverSuspended = false;
    bool m_powerSavingWasOn = false;
};
