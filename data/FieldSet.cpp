/*
 * Builds one hash over the columns' names, as declared and in lower case, and answers lookups from
 * it, trying the last name found first.
 */
#include "FieldSet.h"

#include "DatabaseError.h"

namespace data {

FieldSet::FieldSet(QList<FieldDef> fields, const QString& filterField)
    : m_fields(std::move(fields))
    , m_filterFieldName(filterField)
{
    for (int f = 0; f < size(); ++f) {
        m_indexByName.insert(m_fields[f].name, f);
        m_indexByName.insert(m_fields[f].name.toLower(), f);
        if (m_fields[f].kind == FieldKind::AutoInc)
            m_idField = f;
    }
    // indexOf() reads the hash, so this must follow the loop.
    if (!filterField.isEmpty())
        m_filterField = indexOf(filterField);
}

int FieldSet::indexOf(const QString& name) const
{
    const bool sameText = name.constData() == m_lastName.constData() && name.size() == m_lastName.size();
    if (m_lastIndex >= 0 && (sameText || name == m_lastName))
        return m_lastIndex;
    int index = m_indexByName.value(name, -1);
    if (index < 0)
        index = m_indexByName.value(name.toLower(), -1);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    // The copy shares the caller's buffer, so the next call with the same string matches by
    // address and size, without comparing characters.
    m_lastName = name;
    m_lastIndex = index;
    return index;
}

} // namespace data
