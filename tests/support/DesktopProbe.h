#pragma once

#include <QStringList>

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

} // namespace DesktopProbe
