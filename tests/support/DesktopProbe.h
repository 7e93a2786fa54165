#pragma once

#include <QDeadlineTimer>
#include <QStringList>

#include <functional>

// Looks at and drives the windows of other programs on the test desktop
// through xdotool and xprop.
namespace DesktopProbe {

// Top-level windows whose title is exactly `title`.
int windowsTitled(const QString& title);
QString activeWindowTitle();
// Runs xdotool with these arguments; true when it succeeded. A run that
// takes more than five seconds is killed and counts as failed.
bool xdotool(const QStringList& arguments);
// What xdotool printed, trimmed; empty when it failed.
QString xdotoolOutput(const QStringList& arguments);
// What xprop prints for a property of a window (a decimal or hex id) or of
// the root window, with the same limit; empty when it failed.
QString xprop(const QString& window, const QString& property);
QString rootProperty(const QString& property);

// The visible window of process `pid`, of that class name, with exactly that
// title; empty when none.
QString visibleWindow(qint64 pid, const QString& className, const QString& title);
// Answers with Return each window of process `pid` titled `dialogTitle` as
// it shows (a modal dialog shown again and again, one window), until its
// window titled `mainTitle` shows. False when the two were ever on screen
// together, or the main window did not show before `deadline`.
bool answeredBeforeMainShows(qint64 pid, const QString& className, const QString& dialogTitle, const QString& mainTitle,
                             const QDeadlineTimer& deadline);
// Whether `condition` came true before `deadline`. On a loaded machine the
// programs and xdotool may each stall for seconds: this polls by the clock
// (QTRY_* counts polls), pausing between polls so as not to load the machine
// it waits on.
bool eventually(const QDeadlineTimer& deadline, const std::function<bool()>& condition);

} // namespace DesktopProbe
