#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>

namespace customer {

// One address-book card in vCard 4.0, written as the standard asks: CRLF
// line ends, text values escaped, lines longer than 75 octets folded without
// splitting a UTF-8 character. Every text is UTF-8.
struct VCard {
    QByteArray uid; // UID, so that an address book knows the card again
    QByteArray name; // FN, and N split at the last blank (family name last)
    QList<QByteArray> phones; // TEL, the first preferred; empty ones left out
    QByteArray homeAddress; // ADR;TYPE=home
    QByteArray workAddress; // ADR;TYPE=work
    QDate birthday; // BDAY when valid
    QList<QByteArray> notes; // NOTE each; empty ones left out
    QByteArray pngPhoto; // PHOTO as a data URI when not empty

    QByteArray format() const;
};

namespace VCardText {
// Backslash, comma, semicolon and line breaks escaped (CRLF as one break).
QByteArray escaped(QByteArrayView text);
// The content line cut into lines of at most 75 octets, each continuation
// starting with a blank; every line ended by CRLF. A cut that would split a
// UTF-8 character moves before it, unless that leaves nothing to write.
QByteArray folded(QByteArrayView line);
} // namespace VCardText

} // namespace customer
