#pragma once

#include "LargeArrayAllocator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace data {

// The texts of one string column for every row, held compactly: UTF-8 in one
// buffer with end offsets, plus the first eight bytes of each text case-folded
// (Turkish rules). A typed prefix of up to eight bytes is then one masked
// comparison per row; a longer one folds only the texts whose first eight
// bytes match. Eight bytes a row instead of a second copy of every text.
class NameColumn {
public:
    int size() const { return int(m_textEnd.size()); }
    void clear();
    void append(const char* utf8, int bytes);
    void append(const QString& text);
    void replace(int row, const QString& text);
    void remove(int row);
    QString text(int row) const;
    // The stored UTF-8 of a row, valid until the column changes.
    QByteArrayView bytes(int row) const;
    // Texts as another program stored them, kept byte for byte.
    void insert(int row, QByteArrayView utf8);
    void replace(int row, QByteArrayView utf8);

    // Rows among `candidates` (all rows when null) whose folded text begins
    // with / equals `folded` (already folded by foldUtf8).
    std::vector<int> match(const QByteArray& folded, bool prefix, const std::vector<int>* candidates) const;
    bool matches(int row, const QByteArray& folded, bool prefix) const;
    // The same test for a text not (yet) in the column.
    static bool textMatches(QByteArrayView utf8, const QByteArray& folded, bool prefix);

    // The Turkish case folding of every comparison by name: "I" -> "ı",
    // "İ" -> "i", other capitals to their small letters. One code point at a
    // time, so that folding keeps prefixes. Bytes that are no valid one- to
    // three-byte UTF-8 sequence (broken or overlong ones, surrogates) and
    // four-byte characters are kept as they are.
    static QByteArray foldUtf8(QByteArrayView utf8);
    static QByteArray foldUtf8(const QString& text);

private:
    using Bytes = LargeBytes;
    using Ends = LargeArray<std::uint32_t>;
    using Head = std::uint64_t;
    // How `folded` is looked for: the mask and bytes its head must show, and
    // whether that alone decides (a prefix of at most eight bytes, none zero).
    struct Wanted {
        explicit Wanted(const QByteArray& folded, bool prefix);
        bool fits(Head rowHead) const { return (rowHead & mask) == head; }
        Head mask;
        Head head;
        bool headDecides;
    };
    // Writes the folding of `bytes` bytes at `out`, stopping once `enough`
    // bytes are written (a step writes eight at most): `out` has room for
    // twice `bytes`, or for `enough` + 7. Returns the position after them.
    static char* foldInto(const char* utf8, int bytes, char* out, size_t enough);
    static Head foldedHead(const char* utf8, int bytes);
    static bool foldedMatches(QByteArrayView folded, const QByteArray& wanted, bool prefix);
    // Where the text of `row` begins in the buffer.
    std::uint32_t textBegin(int row) const;
    void replaceText(int row, const char* bytes, std::uint32_t size);

    Bytes m_text;
    Ends m_textEnd;
    LargeArray<Head> m_foldedHead;
};

} // namespace data
