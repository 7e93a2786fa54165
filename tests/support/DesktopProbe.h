#pragma once

#include <QStringList>

// Looks at and drives the windows of other programs on the test desktop
// through xdotool.
namespace DesktopProbe {

// Top-level windows whose title is exactly `title`.
int windowsTitled(const QString& title);
QString activeWindowTitle();
// Runs xdotool with these arguments; true when it succeeded.
bool xdotool(const QStringList& arguments);

} // namespace DesktopProbe
