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

// Writes every customer of `folder`/Veri.db (empty: the working directory)
// in Id order to `target`, through a side file renamed into place, so that a
// failed export leaves no half-written file under that name. The table is
// read on a read-only connection in one read transaction, never changed.
// CSV: UTF-8 with a byte-order mark, a header line of the column names, every
// stored column but the picture and then Kalan, amounts with the decimal
// comma, dates as short dates. vCard: one card per customer; birthdays are
// read as short dates (`today` places two-digit years) and left out when
// they are not valid; a picture is carried as PNG when it decodes.
// Throws DatabaseError: the table layer's messages for a missing or damaged
// table, "Cannot write '%1': %2" for the target.
void writeCustomers(const QString& folder, Format format, const QString& target, const QDate& today);

} // namespace Export
} // namespace customer
