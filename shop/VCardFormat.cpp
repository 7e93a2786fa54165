/*
 * Builds the bytes of one vCard. format() goes through the fields in a fixed order and hands each
 * value to addProperty, which joins it to its property name and lets VCardText::folded cut the
 * line and end it. Names, phones, addresses and notes pass through VCardText::escaped first; for N
 * and ADR this happens part by part, so that the semicolons between the parts stay apart from
 * those a user typed.
 */
#include "VCardFormat.h"

namespace customer {

namespace {

constexpr qsizetype lineOctets = 75;

// True for bytes of the form 10xxxxxx, which in UTF-8 only follow a lead byte: in "ş" (C5 9F) it
// holds for 9F but not for C5.
bool continuesCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void addProperty(QByteArray& card, QByteArrayView nameAndParameters, QByteArrayView value)
{
    QByteArray line;
    line.reserve(nameAndParameters.size() + 1 + value.size());
    line += nameAndParameters;
    line += ':';
    line += value;
    card += VCardText::folded(line);
}

// N: family;given;additional;prefixes;suffixes.
QByteArray structuredName(QByteArrayView name)
{
    // "Ayşe Nur Kaya" gives the family name "Kaya" and the given name "Ayşe Nur"; a single word
    // becomes the family name and leaves the given name empty.
    const QByteArrayView trimmed = name.trimmed();
    const qsizetype blank = trimmed.lastIndexOf(' ');
    const QByteArrayView family = blank < 0 ? trimmed : trimmed.sliced(blank + 1);
    const QByteArrayView given = blank < 0 ? QByteArrayView() : trimmed.first(blank).trimmed();
    return VCardText::escaped(family) + ';' + VCardText::escaped(given) + ";;;";
}

// ADR: the address as one street line, the other parts left empty.
QByteArray address(QByteArrayView street)
{
    // Six semicolons make seven parts, and the street is the third.
    return ";;" + VCardText::escaped(street) + ";;;;";
}

} // namespace

QByteArray VCardText::escaped(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '\\':
        case ',':
        case ';':
            out += '\\';
            out += c;
            break;
        // Skipping the line feed of a CRLF keeps it from counting as a second break; a lone CR
        // counts as one too.
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += "\\n";
            break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray VCardText::folded(QByteArrayView line)
{
    QByteArray out;
    out.reserve(line.size() + line.size() / 32 + 2);
    qsizetype start = 0;
    qsizetype room = lineOctets;
    // The condition also keeps line[end] inside the line. 160 ASCII bytes are cut into 75, 74 and
    // 11; exactly 75 stay whole.
    while (line.size() - start > room) {
        qsizetype end = start + room;
        while (end > start && continuesCharacter(line[end]))
            --end;
        // Without this, start would stay where it is and the loop would not end.
        if (end == start) // no character starts in reach: cut where the room ends
            end = start + room;
        out += line.sliced(start, end - start);
        out += "\r\n ";
        start = end;
        room = lineOctets - 1; // the leading blank counts
    }
    out += line.sliced(start);
    out += "\r\n";
    return out;
}

QByteArray VCard::format() const
{
    QByteArray card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    addProperty(card, "UID", uid);
    addProperty(card, "FN", VCardText::escaped(name));
    addProperty(card, "N", structuredName(name));
    // Cleared only once a number is written, so that after a blank first entry the next number
    // still gets PREF=1.
    bool preferred = true;
    for (const QByteArray& phone : phones) {
        if (phone.trimmed().isEmpty())
            continue;
        addProperty(card, preferred ? "TEL;VALUE=text;PREF=1" : "TEL;VALUE=text", VCardText::escaped(phone));
        preferred = false;
    }
    if (!homeAddress.trimmed().isEmpty())
        addProperty(card, "ADR;TYPE=home", address(homeAddress));
    if (!workAddress.trimmed().isEmpty())
        addProperty(card, "ADR;TYPE=work", address(workAddress));
    if (birthday.isValid())
        addProperty(card, "BDAY", birthday.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    for (const QByteArray& note : notes)
        if (!note.trimmed().isEmpty())
            addProperty(card, "NOTE", VCardText::escaped(note));
    // The data URI is not escaped: its own semicolon and comma must stay as they are.
    if (!pngPhoto.isEmpty())
        addProperty(card, "PHOTO", "data:image/png;base64," + pngPhoto.toBase64());
    card += "END:VCARD\r\n";
    return card;
}

} // namespace customer
