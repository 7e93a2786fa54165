#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace customer {

// Text as the exports write it: valid UTF-8 without NULs. The tables may
// hold anything another program put there (Windows-1254 bytes, a stray NUL);
// a file that calls itself UTF-8 must not carry it on.
namespace MendedText {

// How many bytes at the start of `text` are clean: valid UTF-8 (no overlong
// forms, surrogates or code points past U+10FFFF) without a NUL. The whole
// size when all of it is.
qsizetype cleanLength(QByteArrayView text);

// `text` with each byte that is not part of a valid UTF-8 character replaced
// by U+FFFD and every NUL dropped. The first `knownClean` bytes are taken as
// clean without a second look (what cleanLength() found).
QByteArray mended(QByteArrayView text, qsizetype knownClean = 0);

} // namespace MendedText
} // namespace customer
