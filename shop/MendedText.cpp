#include "MendedText.h"

namespace customer::MendedText {

namespace {

constexpr char replacement[] = "\xEF\xBF\xBD";

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 character at `at`, or 0 when the byte there
// does not start one (a NUL counts as not valid here).
qsizetype characterLength(QByteArrayView text, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead == 0)
        return 0;
    if (lead < 0x80)
        return 1;
    // The allowed range of the second byte narrows for E0, ED, F0 and F4,
    // which rules out overlong forms, surrogates and code points past U+10FFFF.
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;
    if (lead == 0xE0)
        low = 0xA0;
    else if (lead == 0xED)
        high = 0x9F;
    else if (lead == 0xF0)
        low = 0x90;
    else if (lead == 0xF4)
        high = 0x8F;
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (qsizetype i = at + 2; i < at + length; ++i)
        if (!isContinuation(byte(i)))
            return 0;
    return length;
}

} // namespace

qsizetype cleanLength(QByteArrayView text)
{
    for (qsizetype at = 0; at < text.size();) {
        // The usual cases first: ASCII but NUL, and the two-byte letters of Turkish.
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead - 1u < 0x7Fu) {
            ++at;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() && isContinuation(text[at + 1])) {
            at += 2;
            continue;
        }
        const qsizetype length = characterLength(text, at);
        if (length == 0)
            return at;
        at += length;
    }
    return text.size();
}

QByteArray mended(QByteArrayView text, qsizetype knownClean)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    // Valid characters go over in runs: one append per bad byte, not per character.
    qsizetype runStart = 0;
    for (qsizetype at = knownClean; at < text.size();) {
        const qsizetype length = characterLength(text, at);
        if (length > 0) {
            at += length;
            continue;
        }
        out.append(text.data() + runStart, at - runStart);
        if (text[at] != '\0')
            out += replacement;
        runStart = ++at;
    }
    out.append(text.data() + runStart, text.size() - runStart);
    return out;
}

} // namespace customer::MendedText
