#pragma once

#include "FieldDef.h"

#include <QHash>
#include <QList>
#include <QString>

namespace data {

// The columns of a table, found by name as declared or in lower case, with
// the two that play a part of their own: the auto-increment id and the
// string column the filter matches.
class FieldSet {
public:
    // filterField: empty for none; an unknown name throws.
    FieldSet(QList<FieldDef> fields, const QString& filterField);

    const QList<FieldDef>& all() const { return m_fields; }
    const FieldDef& operator[](int index) const { return m_fields[index]; }
    int size() const { return int(m_fields.size()); }

    // Throws "Field '%1' not found".
    int indexOf(const QString& name) const;
    int idField() const { return m_idField; } // -1: none
    int filterField() const { return m_filterField; } // -1: none
    const QString& filterFieldName() const { return m_filterFieldName; }

private:
    QList<FieldDef> m_fields;
    QHash<QString, int> m_indexByName;
    int m_idField = -1;
    int m_filterField = -1;
    QString m_filterFieldName;
    // A walk reads the same field row after row: the last name found is
    // compared before the names are hashed.
    mutable QString m_lastName;
    mutable int m_lastIndex = -1;
};

} // namespace data
