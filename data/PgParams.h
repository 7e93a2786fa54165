#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QVariant>

#include <vector>

namespace data {

// The values bound to a statement's $1, $2, ... in order: each in the
// server's text form, a blob in binary, an invalid value as NULL.
class PgParams {
public:
    void add(const QVariant& value, FieldKind kind);
    void addId(qint64 id);

    int size() const { return int(m_data.size()); }
    // The arrays libpq takes; valid while this object is unchanged.
    const char* const* values() const { return m_pointers.data(); }
    const int* lengths() const { return m_lengths.data(); }
    const int* formats() const { return m_formats.data(); }

private:
    void push(QByteArray data, bool null, int format);

    std::vector<QByteArray> m_data;
    std::vector<const char*> m_pointers;
    std::vector<int> m_lengths;
    std::vector<int> m_formats;
};

} // namespace data
