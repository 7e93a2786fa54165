#pragma once

#include "LargeArrayAllocator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <vector>

namespace data {

// The texts of one string column for every row, held compactly: UTF-8 in one
// buffer with end offsets, plus a case-folded copy (Turkish rules) in the same
// form, so that a prefix search is a byte comparison per row.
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
    struct Slice {
        const char* data;
        std::uint32_t size;
    };
    static void appendFolded(const char* utf8, int bytes, Bytes& out);
    static Slice slice(const Bytes& buffer, const Ends& ends, int row);
    static void replaceSlice(Bytes& buffer, Ends& ends, int row, const char* bytes, std::uint32_t size);
    static void removeSlice(Bytes& buffer, Ends& ends, int row);
    static void insertSlice(Bytes& buffer, Ends& ends, int row, const char* bytes, std::uint32_t size);
    static bool sliceMatches(Slice s, const QByteArray& folded, bool prefix);

    Bytes m_text;
    Ends m_textEnd;
    Bytes m_folded;
    Ends m_foldedEnd;
};

} // namespace data
