#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The profile-file accessor: reads and writes "key=value" lines under
// "[section]" lines of a Windows-1254 text file. Section and key names match
// without regard to case; the first of duplicate sections or keys counts.
// Writing changes only the lines of the keys written; every other line keeps
// its bytes, line ending included. Created and dropped within one handler.
class IniFile {
public:
    explicit IniFile(const QString& path);

    // At most MaxValueLength characters come back (the values are read
    // through a buffer of MaxValueLength + 1 characters).
    QString readString(const QString& section, const QString& key, const QString& fallback) const;
    int readInteger(const QString& section, const QString& key, int fallback) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // Puts the new text in place in one step; throws BannerError when the
    // file or its folder refuses the write, leaving the old file untouched.
    void commit() const;

    static constexpr qsizetype MaxValueLength = 2047;

private:
    struct Line {
        QByteArray text;
        QByteArray ending;
    };
    struct Section {
        qsizetype header = -1;
        qsizetype end = 0; // one past the section's last line
    };

    std::optional<Section> findSection(const QString& name) const;
    std::optional<qsizetype> findKey(const Section& section, const QString& key) const;
    qsizetype insertionPoint(const Section& section) const;
    void insertLine(qsizetype at, const QString& text);
    QByteArray newLineEnding() const;

    QString m_path;
    QList<Line> m_lines;
};
