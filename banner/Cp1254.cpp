#include "Cp1254.h"

#include <QList>

#include <algorithm>
#include <array>

namespace {

// Bytes 0x80-0xFF. The five bytes the code page leaves unassigned map to the
// control characters of the same number, so every byte survives a round trip.
// Eight code points a line, as the code page is laid out.
// clang-format off
constexpr std::array<char16_t, 128> upperHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};
// clang-format on

std::optional<char> encodeCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    const auto found = std::find(upperHalf.begin(), upperHalf.end(), codePoint);
    if (found == upperHalf.end())
        return std::nullopt;
    return static_cast<char>(0x80 + (found - upperHalf.begin()));
}

} // namespace

QString Cp1254::decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(QChar(code < 0x80 ? char16_t(code) : upperHalf[code - 0x80]));
    }
    return text;
}

// By code point, so that a character outside the basic plane is named whole.
std::optional<char32_t> Cp1254::missingCharacter(QStringView text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        if (!encodeCodePoint(codePoint))
            return codePoint;
    }
    return std::nullopt;
}

QByteArray Cp1254::encode(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4())
        bytes.append(encodeCodePoint(codePoint).value_or('?'));
    return bytes;
}
