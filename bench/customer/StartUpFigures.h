#pragma once

#include <QString>

// Figures of BriloPro's start-up with the birthday reminder on: what the
// scan adds before the first reminder, and before the window when no one is
// reminded, to opening the window on empty tables, beside the sqlite3 shell
// reading the birthday column of the same file in the same run.
namespace StartUpFigures {
void measure(const QString& folder, int rows);
} // namespace StartUpFigures
