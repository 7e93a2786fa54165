#pragma once

#include <QIcon>
#include <QImage>

// The program's own picture: a dark screen across which yellow text runs to
// the left, drawn at any size.
namespace BannerArtwork {

QImage picture(int size);
// The picture at the sizes a desktop shows a window's icon at.
QIcon icon();

} // namespace BannerArtwork
