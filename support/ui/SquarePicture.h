#pragma once

#include <QIcon>
#include <QImage>

#include <functional>

class QPainter;

namespace support {

// Runs `draw` on a transparent, antialiased square of `size` pixels whose
// logical size is 16, so one drawing serves every icon size.
QImage squarePicture(int size, const std::function<void(QPainter&)>& draw);
// The same drawing at the sizes a window's caption, the task bar and the
// window switcher ask for.
QIcon squareIcon(const std::function<void(QPainter&)>& draw);

} // namespace support
