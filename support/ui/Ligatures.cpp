#include "Ligatures.h"

namespace support {

QFont withoutLigatures(QFont font)
{
    // Qt has no switch for ligatures, but shapes spaced letters without
    // them; the smallest spacing it can hold is a 64th of a pixel, which
    // leaves the text looking as it did.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return font;
}

} // namespace support
