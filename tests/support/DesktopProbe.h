#pragma once

#include <QDeadlineTimer>
#include <QStringList>

#include <functional>

// Looks at and drives the windows of other programs on the test desktop
// through xdotool.
namespace DesktopProbe {

// Top-level windows whose title is exactly `title`.
int windowsTitled(const QString& title);
QString activeWindowTitle();
// Runs xdotool with these arguments; true when it succeeded. A run that
// takes more than five seconds is killed and counts as failed.
bool xdotool(const QStringList& arguments);
// What xdotool printed, trimmed; empty when it failed.
QString xdotoolOutput(const QStringList& arguments);

// Whether `condition` came true before `deadline`. Waits by the clock, not
// by counting polls as QTRY_* does: one xdotool run can take seconds on a
// loaded machine. Between polls events are processed, with a pause that
// keeps the test from loading the machine it is waiting on.
bool eventually(const std::function<bool()>& condition, const QDeadlineTimer& deadline);

} // namespace DesktopProbe
