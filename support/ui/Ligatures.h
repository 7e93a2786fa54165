#pragma once

#include <QFont>

namespace support {

// `font` drawn without ligatures. In Turkish an "fi" ligature swallows the
// dot of the i and turns it into another letter ("fıyat" for "fiyat"), so no
// text of either program may join letters that way.
QFont withoutLigatures(QFont font);

} // namespace support
