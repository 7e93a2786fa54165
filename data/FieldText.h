#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

namespace data {

// A column's values as the controls show and write them, by the rules of
// LocaleFormats: text to value and back, for every kind of column.
namespace FieldText {

// Text of a value: amounts "1234,5", numbers "2,5", booleans "True" /
// "False", dates "05.04.1975", blobs as UTF-8; empty for no value.
QString toText(const QVariant& value, FieldKind kind);

// The value a column stores for `text`; no value for empty text (and for
// blank text in a number column). A string keeps at most `field.size`
// characters. Throws "'%1', '%2' alanı için geçerli bir sayı değil" (the
// text as typed), "'%1' is not a valid boolean value for field '%2'" or
// "'%1' is not a valid date"; `today` fixes the century of a two-digit year.
QVariant fromText(const FieldDef& field, const QString& text, const QDate& today);

// A value as a number: empty is 0; text must read as a number in the
// locale format, else "'%1' geçerli bir sayı değil" is thrown.
double toNumber(const QVariant& value, FieldKind kind);
// A value as bytes: a blob's own, the text of anything else in UTF-8.
QByteArray toBytes(const QVariant& value, FieldKind kind);

// The value a column stores for a number or a truth: numbers and booleans
// convert into each other (non-zero is true, true is 1), any other column
// takes them as text ("2,5", "True") by the rules of fromText.
QVariant fromNumber(const FieldDef& field, double number, const QDate& today);
QVariant fromBoolean(const FieldDef& field, bool truth, const QDate& today);

// Equal, or both empty (no value, empty text, no bytes): what an empty
// control writes back is no change.
bool sameValue(const QVariant& a, const QVariant& b);

} // namespace FieldText
} // namespace data
