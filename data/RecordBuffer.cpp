/*
 * Holds one row's values beside a copy from before the edit, with a flag per column for what set()
 * changed. Reads fill a local row in readWith and end in hold(), which replaces values and
 * originals together. An edit runs from startEdit() through set() to keep(), keepStored(),
 * revert() or drop(), and these four all end in forgetChanges().
 */
#include "RecordBuffer.h"

#include "FieldText.h"
#include "RowIndex.h"
#include "TableStore.h"

namespace data {

RecordBuffer::RecordBuffer(int fieldCount)
    : m_values(fieldCount)
    , m_original(fieldCount)
    , m_changed(size_t(fieldCount), false)
{
}

void RecordBuffer::clear()
{
    m_values = QList<QVariant>(m_values.size());
    m_original = m_values;
    forgetChanges();
    m_rowId = -1;
}

bool RecordBuffer::read(TableStore& stored, qint64 id)
{
    return readWith(stored, id, [&](QList<QVariant>& row) { return stored.readRow(id, row); });
}

bool RecordBuffer::readShown(TableStore& stored, const RowIndex& rows, int position)
{
    return readWith(stored, rows.idAt(position),
                    [&](QList<QVariant>& row) { return stored.readShown(rows, position, row); });
}

bool RecordBuffer::readWith(TableStore& stored, qint64 id, const std::function<bool(QList<QVariant>&)>& readRow)
{
    QList<QVariant> row(m_values.size());
    bool found = false;
    try {
        found = readRow(row);
    } catch (const DatabaseError& e) {
        hold(id, QList<QVariant>(m_values.size()));
        // hold() resets the unreadable mark, so the id is marked only after it.
        m_unreadableId = id;
        throw stored.failure(QStringLiteral("Cannot read"), e);
    }
    hold(id, std::move(row));
    return found;
}

void RecordBuffer::hold(qint64 id, QList<QVariant> row)
{
    m_values = std::move(row);
    m_original = m_values;
    forgetChanges();
    m_rowId = id;
    m_unreadableId = -1;
}

void RecordBuffer::startEdit()
{
    m_original = m_values;
    forgetChanges();
}

void RecordBuffer::set(int field, const QVariant& value)
{
    m_values[field] = value;
    m_changed[size_t(field)] = true;
    m_modified = true;
}

void RecordBuffer::keep(qint64 id)
{
    m_rowId = id;
    m_original = m_values;
    forgetChanges();
}

void RecordBuffer::keepStored(const QList<QVariant>& stored)
{
    for (int f = 0; f < m_values.size(); ++f)
        if (!FieldText::sameValue(m_values[f], stored[f]))
            m_values[f] = stored[f];
    keep(m_rowId);
}

void RecordBuffer::revert()
{
    m_values = m_original;
    forgetChanges();
}

void RecordBuffer::drop()
{
    // The values stay as they are; only the row id and the change marks go.
    m_rowId = -1;
    forgetChanges();
}

void RecordBuffer::startFromStoredElsewhere()
{
    // Only the originals move to the row stored elsewhere. The typed values and their marks stay,
    // so the edit goes on, and the emptied optional makes a second call do nothing.
    if (m_storedElsewhere)
        m_original = *std::exchange(m_storedElsewhere, std::nullopt);
}

void RecordBuffer::forgetChanges()
{
    m_storedElsewhere.reset();
    m_changed.assign(m_changed.size(), false);
    m_modified = false;
}

} // namespace data
