#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QVariant>

namespace data::PgValues {

// A value of the column kind as the server's text form (dates YYYY-MM-DD,
// booleans t / f, numbers as the shortest text that reads back exactly),
// or the raw bytes of a blob, which is sent in binary.
QByteArray toWire(const QVariant& value, FieldKind kind);
// The server's text form of a value back into the kind the table layer
// holds: bytea arrives as hex, a date the program cannot read as empty.
QVariant fromText(const char* text, int bytes, FieldKind kind);

} // namespace data::PgValues
