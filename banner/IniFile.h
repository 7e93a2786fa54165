#pragma once

#include "IniEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The profile-file accessor: reads and writes "key=value" lines under
// "[section]" lines of a text file in Windows-1254 or UTF-8 (IniEncoding). A
// file that starts with the byte-order mark is UTF-8 throughout; otherwise
// each line is read in the encoding it is in. Section and key names match
// without regard to case; the first of duplicate sections or keys counts.
// Writing keeps the file's encoding: UTF-8 when it has the mark or any UTF-8
// line, else Windows-1254, as a new file is. It changes only the lines of the
// keys written; every other line keeps its bytes, line ending included, and
// the mark stays.
class IniFile {
public:
    explicit IniFile(const QString& path);

    // At most MaxValueLength characters come back, counted after decoding
    // (the values are read through a buffer of MaxValueLength + 1 characters).
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;

    // Throws BannerError, changing nothing, when the value holds a character
    // the file's encoding cannot.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Puts the new text in place in one step; throws BannerError when the
    // file or its folder refuses the write, leaving the old file untouched.
    void commit() const;

    static constexpr qsizetype MaxValueLength = 2047;

private:
    struct Line {
        QByteArray bytes;
        QByteArray ending;
        QString text; // decoded once, as every lookup reads it
    };
    struct Section {
        qsizetype header = -1;
        qsizetype end = 0; // one past the section's last line
    };

    void appendRead(const QByteArray& bytes, const QByteArray& ending);
    std::optional<Section> findSection(const QString& name) const;
    std::optional<qsizetype> findKey(const Section& section, const QString& key) const;
    qsizetype insertionPoint(const Section& section) const;
    void insertLine(qsizetype at, const QString& text);
    QByteArray newLineEnding() const;

    QString m_path;
    QList<Line> m_lines;
    IniEncoding::Kind m_encoding = IniEncoding::Windows1254;
    bool m_byteOrderMark = false;
};
