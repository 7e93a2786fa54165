#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace data {
class SqliteStatement;
}

// One value of a file on its way onto a server, in the binary form the
// server keeps. A value the server cannot hold as it stands (text in an
// amount, bytes that are not UTF-8, a date the program cannot read, a text
// longer than its column) is never carried changed without a word: it is
// found here, shown as stored, and mended only when the user asked for it.
namespace customer::MoveValue {

// Why the server cannot hold the value of `column` as the file stores it;
// empty when it can.
QString unfitReason(const data::SqliteStatement& row, int column, const data::FieldDef& field);

// A value that fits, as the server keeps it (nullopt for NULL); `scratch`
// holds the bytes of any value that is not the file's own text.
std::optional<QByteArrayView> sent(const data::SqliteStatement& row, int column, const data::FieldDef& field,
                                   QByteArray& scratch);

// A value that does not fit, mended: an amount or a date left empty, bytes
// that are not UTF-8 replaced by U+FFFD, NULs dropped, a text cut to its
// column.
std::optional<QByteArray> mended(const data::SqliteStatement& row, int column, const data::FieldDef& field);

// What the file stores, in a form no value the server keeps has: what its
// checksum takes, so that a mended value shows as a change.
QByteArray storedForm(const data::SqliteStatement& row, int column);

// The value as stored, for a list the user reads: text with every byte that
// is not UTF-8 written as \xNN, cut after 60 characters.
QString shown(const data::SqliteStatement& row, int column);
// The mended value in the same way ("boş" for none).
QString shownMended(const std::optional<QByteArray>& value, const data::FieldDef& field);

} // namespace customer::MoveValue
