/*
 * Turns text into a 32-bit integer, or into nothing when it does not fit. parse drops leading
 * blanks, lets the prefix choose between parseHex and parseDecimal, and hands over what remains.
 * No state is kept between calls.
 */
#include "IntegerText.h"

#include <cstdint>

namespace {

qsizetype skipBlanks(QStringView text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    return at;
}

qsizetype hexPrefixLength(QStringView text)
{
    if (text.startsWith(u'$') || text.startsWith(u'x') || text.startsWith(u'X'))
        return 1;
    if (text.startsWith(u"0x") || text.startsWith(u"0X"))
        return 2;
    return 0;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// Testing the range after each digit keeps value small enough that the next multiplication cannot
// overflow; leading zeros cost nothing. A prefix without digits is refused.
std::optional<int> parseHex(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The upper half of the range turns negative: FFFFFFFF gives -1.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

std::optional<int> parseDecimal(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.mid(1);
    if (text.isEmpty())
        return std::nullopt;
    // The magnitude is built up as a positive number, so 2147483648 passes only after a minus
    // sign.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

std::optional<int> IntegerText::parse(QStringView text)
{
    text = text.mid(skipBlanks(text));
    // A sign hides the prefix: "-$10" goes to parseDecimal, which fails at the "$".
    const qsizetype prefix = hexPrefixLength(text);
    return prefix > 0 ? parseHex(text.mid(prefix)) : parseDecimal(text);
}
