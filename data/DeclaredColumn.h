#pragma once

#include "FieldDef.h"

#include <QString>

namespace data {

// A column as a file declares it (one line of PRAGMA table_info), judged
// against the kind the table layer stores in it. SQLite converts a value to
// the affinity of the declared type, so a column of the wrong affinity
// changes what is written (a phone number in a numeric column loses its
// leading zero); an id that is not the row key lets two rows share it, or a
// row have none.
struct DeclaredColumn {
    QString name;
    QString declaredType;
    qint64 keyPosition = 0; // 1-based position in the primary key, 0 outside it

    // The alias of the rowid: declared exactly INTEGER and the whole primary
    // key (keyColumns: how many columns the table's primary key has).
    bool isRowKey(qsizetype keyColumns) const;
    // Values of this kind are stored here as written.
    bool holds(FieldKind kind) const;
};

} // namespace data
