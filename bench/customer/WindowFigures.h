#pragma once

#include <QString>

// Figures of BriloPro's main window on a file, with the grid and every bound
// control attached and painted (offscreen): what a user waits for.
namespace WindowFigures {
void measure(const QString& folder, int rows);
}
