#include "NameColumn.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstring>

namespace data {

namespace {

char32_t foldCodePoint(char32_t c)
{
    if (c == U'I')
        return 0x0131; // ı
    if (c == 0x0130) // İ
        return U'i';
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    if (c >= 0x10000) // a surrogate pair in UTF-16: left as it is
        return c;
    return QChar::toLower(c);
}

// The folds of the one- and two-byte code points, looked up while loading a
// whole column instead of asking the Unicode tables letter by letter.
char16_t foldShort(char32_t c)
{
    static const auto table = [] {
        std::array<char16_t, 0x800> folds {};
        for (char32_t code = 0; code < folds.size(); ++code)
            folds[code] = char16_t(foldCodePoint(code));
        return folds;
    }();
    return table[c];
}

// Writes c as UTF-8 at out (a code point of the Basic Multilingual Plane);
// returns the position after it.
char* putUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// Length of the UTF-8 sequence starting with `lead` when it is a 2- or
// 3-byte sequence; 0 for anything else (copied byte by byte).
int sequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 0;
}

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Folds eight bytes at once when all are ASCII and none is "I" (which grows
// into two bytes): every capital gains 0x20. Most names are mostly such
// bytes. False, writing nothing, otherwise.
bool foldAsciiWord(const unsigned char* in, char* out)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = ones * 0x80;
    std::uint64_t word = 0;
    std::memcpy(&word, in, sizeof word);
    const std::uint64_t withoutI = word ^ (ones * 'I'); // a zero byte where an "I" was
    if ((word & highs) != 0 || ((withoutI - ones) & ~withoutI & highs) != 0)
        return false;
    // No byte carries into the next: each is below 0x80.
    const std::uint64_t fromA = word + ones * (0x80 - 'A');
    const std::uint64_t pastZ = word + ones * (0x80 - 'Z' - 1);
    word |= (fromA & ~pastZ & highs) >> 2;
    std::memcpy(out, &word, sizeof word);
    return true;
}

} // namespace

void NameColumn::appendFolded(const char* utf8, int bytes, Bytes& out)
{
    // Folding at most doubles a text ("I" becomes "ı"): room for that, written
    // through a pointer, then cut to what was written.
    const size_t start = out.size();
    out.resize(start + 2 * size_t(bytes));
    char* o = out.data() + start;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    // After eight bytes that were not plain ASCII, the next try comes past them.
    int nextWord = 0;
    for (int i = 0; i < bytes;) {
        if (i >= nextWord && bytes - i >= 8) {
            if (foldAsciiWord(p + i, o)) {
                i += 8;
                o += 8;
                continue;
            }
            nextWord = i + 8;
        }
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            if (lead == 'I')
                o = putUtf8(foldShort(lead), o);
            else
                *o++ = char(lead >= 'A' && lead <= 'Z' ? lead + 32 : lead);
            ++i;
            continue;
        }
        const int length = sequenceLength(lead);
        // 0xC0 and 0xC1 lead only overlong forms of ASCII.
        if (length == 2 && lead >= 0xC2 && i + 1 < bytes && isContinuation(p[i + 1])) {
            o = putUtf8(foldShort(char32_t((lead & 0x1F) << 6 | (p[i + 1] & 0x3F))), o);
        } else if (length == 3 && i + 2 < bytes && isContinuation(p[i + 1]) && isContinuation(p[i + 2])) {
            const char32_t c = char32_t((lead & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)) // overlong, or a surrogate
                o = std::copy_n(utf8 + i, 3, o);
            else
                o = putUtf8(foldCodePoint(c), o);
        } else {
            *o++ = char(lead);
            i += 1;
            continue;
        }
        i += length;
    }
    out.resize(size_t(o - out.data()));
}

QByteArray NameColumn::foldUtf8(QByteArrayView utf8)
{
    Bytes folded;
    appendFolded(utf8.data(), int(utf8.size()), folded);
    return QByteArray(folded.data(), qsizetype(folded.size()));
}

QByteArray NameColumn::foldUtf8(const QString& text)
{
    return foldUtf8(QByteArrayView(text.toUtf8()));
}

void NameColumn::clear()
{
    m_text.clear();
    m_textEnd.clear();
    m_folded.clear();
    m_foldedEnd.clear();
}

void NameColumn::append(const char* utf8, int bytes)
{
    m_text.append(utf8, size_t(bytes));
    m_textEnd.push_back(std::uint32_t(m_text.size()));
    appendFolded(utf8, bytes, m_folded);
    m_foldedEnd.push_back(std::uint32_t(m_folded.size()));
}

void NameColumn::append(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    append(utf8.constData(), int(utf8.size()));
}

void NameColumn::replace(int row, const QString& text)
{
    replace(row, QByteArrayView(text.toUtf8()));
}

void NameColumn::replace(int row, QByteArrayView utf8)
{
    replaceSlice(m_text, m_textEnd, row, utf8.data(), std::uint32_t(utf8.size()));
    const QByteArray folded = foldUtf8(utf8);
    replaceSlice(m_folded, m_foldedEnd, row, folded.constData(), std::uint32_t(folded.size()));
}

void NameColumn::insert(int row, QByteArrayView utf8)
{
    insertSlice(m_text, m_textEnd, row, utf8.data(), std::uint32_t(utf8.size()));
    const QByteArray folded = foldUtf8(utf8);
    insertSlice(m_folded, m_foldedEnd, row, folded.constData(), std::uint32_t(folded.size()));
}

QByteArrayView NameColumn::bytes(int row) const
{
    const Slice s = slice(m_text, m_textEnd, row);
    return QByteArrayView(s.data, qsizetype(s.size));
}

void NameColumn::remove(int row)
{
    removeSlice(m_text, m_textEnd, row);
    removeSlice(m_folded, m_foldedEnd, row);
}

QString NameColumn::text(int row) const
{
    const Slice s = slice(m_text, m_textEnd, row);
    return QString::fromUtf8(s.data, qsizetype(s.size));
}

bool NameColumn::matches(int row, const QByteArray& folded, bool prefix) const
{
    return sliceMatches(slice(m_folded, m_foldedEnd, row), folded, prefix);
}

bool NameColumn::textMatches(QByteArrayView utf8, const QByteArray& folded, bool prefix)
{
    const QByteArray own = foldUtf8(utf8);
    return sliceMatches({own.constData(), std::uint32_t(own.size())}, folded, prefix);
}

bool NameColumn::sliceMatches(Slice s, const QByteArray& folded, bool prefix)
{
    const auto wanted = std::uint32_t(folded.size());
    if (prefix ? s.size < wanted : s.size != wanted)
        return false;
    return std::memcmp(s.data, folded.constData(), wanted) == 0;
}

std::vector<int> NameColumn::match(const QByteArray& folded, bool prefix, const std::vector<int>* candidates) const
{
    std::vector<int> rows;
    if (candidates) {
        for (int row : *candidates)
            if (matches(row, folded, prefix))
                rows.push_back(row);
        return rows;
    }
    // The whole column in one pass, walking the offsets in order.
    const char* base = m_folded.data();
    const char* wanted = folded.constData();
    const auto wantedSize = std::uint32_t(folded.size());
    std::uint32_t begin = 0;
    for (int row = 0, count = size(); row < count; ++row) {
        const std::uint32_t end = m_foldedEnd[size_t(row)];
        const std::uint32_t length = end - begin;
        if ((prefix ? length >= wantedSize : length == wantedSize) && (wantedSize == 0 || base[begin] == wanted[0])
            && std::memcmp(base + begin, wanted, wantedSize) == 0)
            rows.push_back(row);
        begin = end;
    }
    return rows;
}

NameColumn::Slice NameColumn::slice(const Bytes& buffer, const Ends& ends, int row)
{
    const std::uint32_t begin = row == 0 ? 0 : ends[size_t(row) - 1];
    return {buffer.data() + begin, ends[size_t(row)] - begin};
}

void NameColumn::replaceSlice(Bytes& buffer, Ends& ends, int row, const char* bytes, std::uint32_t size)
{
    const std::uint32_t begin = row == 0 ? 0 : ends[size_t(row) - 1];
    const std::uint32_t oldSize = ends[size_t(row)] - begin;
    buffer.replace(begin, oldSize, bytes, size);
    const auto delta = std::int64_t(size) - std::int64_t(oldSize);
    if (delta == 0)
        return;
    for (size_t i = size_t(row); i < ends.size(); ++i)
        ends[i] = std::uint32_t(std::int64_t(ends[i]) + delta);
}

void NameColumn::removeSlice(Bytes& buffer, Ends& ends, int row)
{
    replaceSlice(buffer, ends, row, "", 0);
    ends.erase(ends.begin() + row);
}

void NameColumn::insertSlice(Bytes& buffer, Ends& ends, int row, const char* bytes, std::uint32_t size)
{
    const std::uint32_t begin = row == 0 ? 0 : ends[size_t(row) - 1];
    buffer.insert(begin, bytes, size);
    ends.insert(ends.begin() + row, begin);
    for (size_t i = size_t(row); i < ends.size(); ++i)
        ends[i] += size;
}

} // namespace data
