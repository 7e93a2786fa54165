#pragma once

#include <QImage>

#include <functional>

class QPainter;

namespace support {

// Runs `draw` on a transparent, antialiased square of `size` pixels whose
// logical size is 16, so one drawing serves every icon size.
QImage squarePicture(int size, const std::function<void(QPainter&)>& draw);

} // namespace support
