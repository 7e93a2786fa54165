#include "NameColumn.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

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

char* NameColumn::foldInto(const char* utf8, int bytes, char* out, size_t enough)
{
    char* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    // After eight bytes that were not plain ASCII, the next try comes past them.
    int nextWord = 0;
    for (int i = 0; i < bytes && size_t(o - out) < enough;) {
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
    return o;
}

QByteArray NameColumn::foldUtf8(QByteArrayView utf8)
{
    // Folding at most doubles a text ("I" becomes "ı").
    QByteArray folded(2 * utf8.size(), Qt::Uninitialized);
    const char* end = foldInto(utf8.data(), int(utf8.size()), folded.data(), size_t(folded.size()));
    folded.truncate(end - folded.data());
    return folded;
}

QByteArray NameColumn::foldUtf8(const QString& text)
{
    return foldUtf8(QByteArrayView(text.toUtf8()));
}

// Only as much of the text is folded as gives the head its eight bytes.
NameColumn::Head NameColumn::foldedHead(const char* utf8, int bytes)
{
    char folded[sizeof(Head) + 7];
    const char* end = foldInto(utf8, bytes, folded, sizeof(Head));
    Head head = 0;
    std::memcpy(&head, folded, std::min(sizeof head, size_t(end - folded)));
    return head;
}

// Heads are compared as loaded from memory: the first byte is the lowest.
NameColumn::Wanted::Wanted(const QByteArray& folded, bool prefix)
    : mask(folded.size() >= qsizetype(sizeof(Head)) ? ~Head(0) : (Head(1) << (8 * folded.size())) - 1)
    , head(0)
    , headDecides(prefix && folded.size() <= qsizetype(sizeof(Head)) && !folded.contains('\0'))
{
    // The wanted text is folded already: its head is its first bytes.
    std::memcpy(&head, folded.constData(), std::min(sizeof head, size_t(folded.size())));
}

void NameColumn::clear()
{
    m_text.clear();
    m_textEnd.clear();
    m_foldedHead.clear();
}

void NameColumn::append(const char* utf8, int bytes)
{
    m_text.append(utf8, size_t(bytes));
    m_textEnd.push_back(std::uint32_t(m_text.size()));
    m_foldedHead.push_back(foldedHead(utf8, bytes));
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
    replaceText(row, utf8.data(), std::uint32_t(utf8.size()));
    m_foldedHead[size_t(row)] = foldedHead(utf8.data(), int(utf8.size()));
}

void NameColumn::insert(int row, QByteArrayView utf8)
{
    const std::uint32_t begin = textBegin(row);
    m_text.insert(begin, utf8.data(), size_t(utf8.size()));
    m_textEnd.insert(m_textEnd.begin() + row, begin);
    for (size_t i = size_t(row); i < m_textEnd.size(); ++i)
        m_textEnd[i] += std::uint32_t(utf8.size());
    m_foldedHead.insert(m_foldedHead.begin() + row, foldedHead(utf8.data(), int(utf8.size())));
}

void NameColumn::remove(int row)
{
    replaceText(row, "", 0);
    m_textEnd.erase(m_textEnd.begin() + row);
    m_foldedHead.erase(m_foldedHead.begin() + row);
}

QByteArrayView NameColumn::bytes(int row) const
{
    const std::uint32_t begin = textBegin(row);
    return QByteArrayView(m_text.data() + begin, qsizetype(m_textEnd[size_t(row)] - begin));
}

QString NameColumn::text(int row) const
{
    return QString::fromUtf8(bytes(row));
}

bool NameColumn::matches(int row, const QByteArray& folded, bool prefix) const
{
    // The head rules most rows out; only a longer or exact search folds the
    // whole text of the rest.
    const Wanted wanted(folded, prefix);
    if (!wanted.fits(m_foldedHead[size_t(row)]))
        return false;
    return wanted.headDecides || textMatches(bytes(row), folded, prefix);
}

bool NameColumn::textMatches(QByteArrayView utf8, const QByteArray& folded, bool prefix)
{
    return foldedMatches(foldUtf8(utf8), folded, prefix);
}

bool NameColumn::foldedMatches(QByteArrayView folded, const QByteArray& wanted, bool prefix)
{
    return prefix ? folded.startsWith(wanted) : folded == wanted;
}

// Each row is written down and kept by moving on past it only when its head
// matches: a typed letter keeps rows at random, and a branch per row cost
// more in mispredictions than the comparison itself. The scratch is left
// uninitialised, so only the part written is ever touched.
std::vector<int> NameColumn::match(const QByteArray& folded, bool prefix, const std::vector<int>* candidates) const
{
    const Wanted wanted(folded, prefix);
    const size_t count = candidates ? candidates->size() : size_t(size());
    const std::unique_ptr<int[]> written(new int[count]);
    int* kept = written.get();
    for (size_t i = 0; i < count; ++i) {
        const int row = candidates ? (*candidates)[i] : int(i);
        *kept = row;
        kept += wanted.fits(m_foldedHead[size_t(row)]);
    }
    std::vector<int> rows(written.get(), kept);
    if (!wanted.headDecides)
        std::erase_if(rows, [&](int row) { return !textMatches(bytes(row), folded, prefix); });
    return rows;
}

std::uint32_t NameColumn::textBegin(int row) const
{
    return row == 0 ? 0 : m_textEnd[size_t(row) - 1];
}

void NameColumn::replaceText(int row, const char* bytes, std::uint32_t size)
{
    const std::uint32_t begin = textBegin(row);
    const std::uint32_t oldSize = m_textEnd[size_t(row)] - begin;
    m_text.replace(begin, oldSize, bytes, size);
    const auto delta = std::int64_t(size) - std::int64_t(oldSize);
    if (delta == 0)
        return;
    for (size_t i = size_t(row); i < m_textEnd.size(); ++i)
        m_textEnd[i] = std::uint32_t(std::int64_t(m_textEnd[i]) + delta);
}

} // namespace data
