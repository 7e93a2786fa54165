#include "IniFile.h"

#include "BannerError.h"
#include "IntegerText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// One pair of matching quotes around a value is not part of it.
QStringView unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// Quotes a value that would not read back as itself bare.
QString quotedForWriting(const QString& value)
{
    const bool readsBack = trimmedBlanks(value).size() == value.size() && unquoted(value).size() == value.size();
    return readsBack ? value : u'"' + value + u'"';
}

std::optional<QStringView> sectionName(QStringView line)
{
    line = trimmedBlanks(line);
    if (!line.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = line.indexOf(u']');
    return trimmedBlanks(line.mid(1, close < 0 ? -1 : close - 1));
}

struct KeyValue {
    QStringView key;
    QStringView value;
};

std::optional<KeyValue> keyValue(QStringView line)
{
    const qsizetype equals = line.indexOf(u'=');
    const QStringView key = trimmedBlanks(line.left(qMax<qsizetype>(equals, 0)));
    if (equals < 0 || key.isEmpty() || key.startsWith(u';') || key.startsWith(u'['))
        return std::nullopt;
    return KeyValue {key, trimmedBlanks(line.mid(equals + 1))};
}

// Characters, not UTF-16 units: one outside the basic plane is never cut in half.
QStringView firstCharacters(QStringView text, qsizetype count)
{
    qsizetype end = 0;
    for (; end < text.size() && count > 0; --count)
        end += text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate() ? 2 : 1;
    return text.left(end);
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool writable(const QFileInfo& info)
{
    // The owner's write bit too: a read-only file stays read-only even for a
    // user the system would let write anyway.
    return info.isWritable() && info.permissions().testFlag(QFileDevice::WriteOwner);
}

bool refusesWrite(const QString& path)
{
    const QFileInfo file(path);
    return (file.exists() && !writable(file)) || !writable(QFileInfo(file.absolutePath()));
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    m_byteOrderMark = bytes.startsWith(IniEncoding::byteOrderMark());
    if (m_byteOrderMark) {
        m_encoding = IniEncoding::Utf8;
        bytes.remove(0, IniEncoding::byteOrderMark().size());
    }
    // CR LF, LF and a lone CR all end a line.
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        qsizetype next = end;
        if (next < bytes.size())
            next += bytes.mid(next, 2) == "\r\n" ? 2 : 1;
        appendRead(bytes.mid(start, end - start), bytes.mid(end, next - end));
        start = next;
    }
}

void IniFile::appendRead(const QByteArray& bytes, const QByteArray& ending)
{
    const auto kind = m_byteOrderMark ? IniEncoding::Utf8 : IniEncoding::judge(bytes);
    if (kind == IniEncoding::Utf8)
        m_encoding = IniEncoding::Utf8;
    m_lines.append({bytes, ending, IniEncoding::decode(bytes, kind)});
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const auto found = findSection(section);
    const auto line = found ? findKey(*found, key) : std::nullopt;
    if (!line)
        return fallback;
    QStringView value = unquoted(keyValue(m_lines[*line].text)->value);
    // Read as a C string: a NUL ends the value.
    value = value.left(value.indexOf(QChar(0)));
    return firstCharacters(value, MaxValueLength).toString();
}

int IniFile::readInteger(const QString& section, const QString& key, int fallback) const
{
    return IntegerText::parse(readString(section, key, QString())).value_or(fallback);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + u'=' + quotedForWriting(value);
    // Encoded before anything changes, so that a refusal leaves the file as it was.
    const QByteArray bytes = IniEncoding::encode(line, m_encoding);
    auto found = findSection(section);
    if (!found) {
        if (!m_lines.isEmpty() && !m_lines.last().text.isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        found = findSection(section);
    }
    if (const auto existing = findKey(*found, key)) {
        m_lines[*existing].bytes = bytes;
        m_lines[*existing].text = line;
    } else
        insertLine(insertionPoint(*found), line);
}

void IniFile::commit() const
{
    const BannerError refused(QStringLiteral("Unable to write to %1").arg(m_path));
    if (refusesWrite(m_path))
        throw refused;
    QByteArray bytes = m_byteOrderMark ? IniEncoding::byteOrderMark().toByteArray() : QByteArray();
    for (const Line& line : m_lines)
        bytes += line.bytes + line.ending;
    // The new text goes to a temporary file beside the old one, which then
    // takes its place (and its permissions) in one rename.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw refused;
}

std::optional<IniFile::Section> IniFile::findSection(const QString& name) const
{
    std::optional<Section> found;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto header = sectionName(m_lines[i].text);
        if (!header)
            continue;
        if (found) {
            found->end = i;
            return found;
        }
        if (sameName(*header, name))
            found = Section {i, m_lines.size()};
    }
    return found;
}

std::optional<qsizetype> IniFile::findKey(const Section& section, const QString& key) const
{
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const auto entry = keyValue(m_lines[i].text);
        if (entry && sameName(entry->key, key))
            return i;
    }
    return std::nullopt;
}

// After the section's last non-blank line, so blank lines that set off the
// next section stay before it.
qsizetype IniFile::insertionPoint(const Section& section) const
{
    qsizetype at = section.end;
    while (at > section.header + 1 && trimmedBlanks(m_lines[at - 1].text).isEmpty())
        --at;
    return at;
}

void IniFile::insertLine(qsizetype at, const QString& text)
{
    // The line before must be ended before anything can follow it.
    if (at > 0 && m_lines[at - 1].ending.isEmpty())
        m_lines[at - 1].ending = newLineEnding();
    m_lines.insert(at, {IniEncoding::encode(text, m_encoding), newLineEnding(), text});
}

// New lines end like the file's first line does; a new file gets CR LF.
QByteArray IniFile::newLineEnding() const
{
    for (const Line& line : m_lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return QByteArrayLiteral("\r\n");
}
