#include "PgParams.h"

#include "PgValues.h"

namespace data {

void PgParams::add(const QVariant& value, FieldKind kind)
{
    if (!value.isValid())
        return push({}, true, 0);
    push(PgValues::toWire(value, kind), false, kind == FieldKind::Blob ? 1 : 0);
}

void PgParams::addId(qint64 id)
{
    push(QByteArray::number(id), false, 0);
}

void PgParams::push(QByteArray data, bool null, int format)
{
    // A QByteArray's bytes stay where they are when the vector moves it.
    m_data.push_back(std::move(data));
    m_pointers.push_back(null ? nullptr : m_data.back().constData());
    m_lengths.push_back(int(m_data.back().size()));
    m_formats.push_back(format);
}

} // namespace data
