#pragma once

#include <QList>
#include <QString>

namespace data {

// The kinds of column a table holds, with the SQLite storage each uses:
// strings and memos TEXT (UTF-8, sizes in characters), numbers REAL,
// booleans INTEGER 1 / 0 / NULL, dates TEXT YYYY-MM-DD, blobs BLOB.
enum class FieldKind { AutoInc, String, Memo, Date, Currency, Float, Boolean, Blob, Calculated };

struct FieldDef {
    QString name;
    FieldKind kind;
    int size = 0; // characters, for String only

    bool isNumber() const
    {
        return kind == FieldKind::Currency || kind == FieldKind::Float || kind == FieldKind::Calculated;
    }
    bool isStored() const { return kind != FieldKind::Calculated; }
};

} // namespace data
