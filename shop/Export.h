#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace customer {

// The customers of Veri.db written out for other programs: a CSV file for
// spreadsheets or vCard 4.0 cards for address books.
namespace Export {

enum class Format { Csv, VCard };

// "csv" or "vcf"; nullopt for anything else.
std::optional<Format> formatNamed(const QString& name);

struct Summary {
    int customers = 0;
    // Texts that were not valid UTF-8 or held NULs, and amounts that were
    // not numbers (written empty).
    int mendedFields = 0;
};

// Writes every customer of `folder`/Veri.db (empty: the working directory),
// or of the server its Baglanti.ini names, in Id order to `target` through an ExportFile (which refuses the tables,
// their backups and anything but a plain file), so that a failed export
// leaves no half-written file under that name. The table is read by
// CustomerRows, never changed. Texts are written as valid UTF-8 (a bad byte
// becomes U+FFFD, a NUL is dropped); an amount that is not a number is left
// empty, and so is the balance it would have made.
// CSV: UTF-8 with a byte-order mark, a header of the card's Turkish labels,
// the columns the program fills (not the picture), then "Kalan"; amounts with
// the decimal comma; a text a spreadsheet would take for a formula starts
// with an apostrophe. vCard: one card per customer, with a UID that stays
// the same for the customer on every export; birthdays are read as short
// dates (`today` places two-digit years) and left out when they are not
// valid; a picture is carried as PNG when it decodes.
// `password`: the one the user gave when the server asked for it.
// Throws ExportRefused for a refused target, DatabaseError for the rest
// (data::PasswordNeeded when the server asks for a password not given).
Summary writeCustomers(const QString& folder, Format format, const QString& target, const QDate& today,
                       const QString& password = {});

} // namespace Export
} // namespace customer
