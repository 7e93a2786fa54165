#pragma once

#include <QString>

// Figures of BriloPro's main window on a file, with the grid and every bound
// control attached and painted (offscreen): what a user waits for.
namespace WindowFigures {
void measure(const QString& folder, int rows);
// The same on a server, from the folder whose Baglanti.ini names it: the
// window opening, moves and search as you type.
void measureOnServer(const QString& place, int rows);
} // namespace WindowFigures
