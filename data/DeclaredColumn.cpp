/*
 * Judges a declared column by SQLite's affinity rules: the type's text is reduced to one of five
 * affinities, and holds() checks that against the kind to be stored.
 */
#include "DeclaredColumn.h"

namespace data {

namespace {

enum class Affinity { Integer, Text, Blob, Real, Numeric };

// SQLite's rules for the affinity of a declared type, in their order.
Affinity affinityOf(const QString& declaredType)
{
    const QString type = declaredType.toUpper();
    // The order decides when several words match: FLOATING POINT contains INT, so it is Integer
    // and never reaches the test for FLOA.
    if (type.contains(u"INT"))
        return Affinity::Integer;
    if (type.contains(u"CHAR") || type.contains(u"CLOB") || type.contains(u"TEXT"))
        return Affinity::Text;
    if (type.isEmpty() || type.contains(u"BLOB"))
        return Affinity::Blob;
    if (type.contains(u"REAL") || type.contains(u"FLOA") || type.contains(u"DOUB"))
        return Affinity::Real;
    return Affinity::Numeric;
}

} // namespace

bool DeclaredColumn::isRowKey(qsizetype keyColumns) const
{
    return declaredType.compare(u"INTEGER", Qt::CaseInsensitive) == 0 && keyPosition == 1 && keyColumns == 1;
}

bool DeclaredColumn::holds(FieldKind kind) const
{
    const Affinity affinity = affinityOf(declaredType);
    switch (kind) {
    case FieldKind::String:
    case FieldKind::Memo:
    // A column declared DATE matches none of the words and is Numeric, so it is refused for dates.
    case FieldKind::Date: return affinity == Affinity::Text;
    case FieldKind::Blob: return affinity == Affinity::Blob;
    case FieldKind::AutoInc:
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Boolean: return affinity != Affinity::Text && affinity != Affinity::Blob;
    case FieldKind::Calculated: break;
    }
    return false;
}

} // namespace data
