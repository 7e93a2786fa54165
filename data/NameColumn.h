#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace data {

// The texts of one string column for every row, held compactly: UTF-8 in one
// buffer with end offsets, plus a case-folded copy (Turkish rules) in the same
// form, so that a prefix search is a byte comparison per row.
class NameColumn {
public:
    int size() const { return int(m_textEnd.size()); }
    void clear();
    void reserve(int rows);
    void append(const char* utf8, int bytes);
    void append(const QString& text);
    void replace(int row, const QString& text);
    void remove(int row);
    QString text(int row) const;

    // Rows among `candidates` (all rows when null) whose folded text begins
    // with / equals `folded` (already folded by foldUtf8).
    std::vector<int> match(const QByteArray& folded, bool prefix,
                           const std::vector<int>* candidates) const;
    bool matches(int row, const QByteArray& folded, bool prefix) const;

    // Turkish case folding of UTF-8 text, one code point at a time, so that
    // folding keeps prefixes: the same rule as LocaleFormats::foldCase.
    static void foldUtf8(const char* utf8, int bytes, std::string& out);
    static QByteArray foldUtf8(const QString& text);
    static void appendFolded(const char* utf8, int bytes, std::string& out);

private:
    struct Slice {
        const char* data;
        std::uint32_t size;
    };
    static Slice slice(const std::string& buffer, const std::vector<std::uint32_t>& ends, int row);
    static void replaceSlice(std::string& buffer, std::vector<std::uint32_t>& ends, int row,
                             const std::string& bytes);
    static void removeSlice(std::string& buffer, std::vector<std::uint32_t>& ends, int row);

    std::string m_text;
    std::vector<std::uint32_t> m_textEnd;
    std::string m_folded;
    std::vector<std::uint32_t> m_foldedEnd;
    std::string m_scratch;
};

} // namespace data
