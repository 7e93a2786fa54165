#pragma once

#include "FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace customer::ServerColumns {

// The columns a table's file holds, in their order: its stored fields.
QList<data::FieldDef> stored(const QList<data::FieldDef>& fields);
// The same columns' names in the file, and on the server (where a table
// without an id field has a key of its own, not among them).
QStringList fileNames(const QList<data::FieldDef>& fields);
QStringList serverNames(const QList<data::FieldDef>& fields);
// The column the server's rows are ordered and named by.
QString serverKey(const QList<data::FieldDef>& fields);

// "a","b",...: identifiers only, never a value.
QString quotedList(const QStringList& names);

// A COPY of the table's stored columns on the server, in the file's order,
// its rows in key order.
QString copyOut(const QString& table, const QList<data::FieldDef>& fields);

} // namespace customer::ServerColumns
