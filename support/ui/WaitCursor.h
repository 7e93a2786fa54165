#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace support {

// The wait cursor over every window of the program for as long as it lives:
// for work that holds the window still, such as waiting for a list being read.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace support
