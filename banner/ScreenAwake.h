#pragma once

#include "X11ScreenSaver.h"

#include <QString>

#include <optional>

// Keeps the screen on for its lifetime: the desktop's screen saver is asked
// over the session bus (org.freedesktop.ScreenSaver) to hold off, and on X11
// the server's own saver and display power saving are held off for this
// client as well, as plain X sessions and some desktops blank the screen
// through the server alone. Both are given back when it is destroyed; both
// are given back by the bus and the X server too should the program die.
class ScreenAwake {
public:
    explicit ScreenAwake(const QString& application);
    ~ScreenAwake();
    ScreenAwake(const ScreenAwake&) = delete;
    ScreenAwake& operator=(const ScreenAwake&) = delete;

    bool heldByDesktop() const;
    bool heldByXServer() const;

private:
    std::optional<uint> m_desktopCookie;
    X11ScreenSaver m_xServer;
};
