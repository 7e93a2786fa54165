#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace customer {

// Text as the exports write it: valid UTF-8 without NULs. The tables may
// hold anything another program put there (Windows-1254 bytes, a stray NUL);
// a file that calls itself UTF-8 must not carry it on.
namespace MendedText {

// True when `text` is valid UTF-8 (no overlong forms, surrogates or code
// points past U+10FFFF) and holds no NUL.
bool isClean(QByteArrayView text);

// `text` with each byte that is not part of a valid UTF-8 character replaced
// by U+FFFD and every NUL dropped.
QByteArray mended(QByteArrayView text);

} // namespace MendedText
} // namespace customer
