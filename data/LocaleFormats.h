#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <optional>

namespace data {

// The one place that knows the shop's locale formats: Turkish, short date
// dd.MM.yyyy with "." as separator, "," as decimal separator, the Turkish
// currency format with two decimals, whatever the machine's own locale is.
namespace LocaleFormats {

QChar dateSeparator(); // '.'
QChar decimalSeparator(); // ','
QChar groupSeparator(); // '.'

// Short-date text: "05.04.1975".
QString shortDate(const QDate& date);

// Text to date with the short date format: day and month of one or two
// digits, a four-digit year as written, a two-digit year in the hundred
// years that start at the current year minus 50; blanks around the text and
// around its parts ignored. Throws DatabaseError "'%s' is not a valid date"
// for text that does not name an existing date. `today` fixes the pivot year.
QDate parseShortDate(const QString& text, const QDate& today);

// Day, month and four-digit year of a text written exactly "dd.MM.yyyy",
// the form every date is stored in, not checked against the calendar;
// nullopt for any other text. The stored form is plain ASCII, so it is read
// straight from UTF-8 as well.
struct StoredDate {
    int day;
    int month;
    int year;
};
std::optional<StoredDate> storedDateDigits(QStringView text);
std::optional<StoredDate> storedDateDigits(QUtf8StringView text);

// Amounts: "₺1.234,50", "-₺12,50" (minus sign, never parentheses).
QString currency(double value);
// While an amount edit is focused and editable: "1234,50" (no symbol, no grouping).
QString plainAmount(double value);
// A general floating-point number: no trailing zeros, the decimal comma ("2,5", "3").
QString generalNumber(double value);

// Text to number as the shop writes it: "1.250,5" (points grouping
// thousands beside a decimal comma), "2,5", or "12.50" (a point without a
// comma is the decimal point); blanks around it ignored, an exponent
// allowed. nullopt when the text is not a number.
std::optional<double> parseNumber(const QString& text);

// The characters a number control accepts as typed: digits, "+", "-", "E",
// "e", the decimal separator and the group separator.
bool isNumberCharacter(QChar c);

} // namespace LocaleFormats
} // namespace data
