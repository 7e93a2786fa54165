#pragma once

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace data {

class RowIndex;
class TableStore;

// The values of the row a table shows, or of the row being edited, with what
// was there before the edit (what a save checks is still stored) and which
// columns the edit changed.
class RecordBuffer {
public:
    explicit RecordBuffer(int fieldCount);

    // Every value empty, nothing changed, no stored row held.
    void clear();
    // The stored values of row `id`, nothing changed; false when no row has
    // the id (held empty). A row that cannot be read is held empty, so that
    // nothing goes on showing the row before it, and marked unreadable until
    // it is read again; the read failure is thrown.
    bool read(TableStore& stored, qint64 id);
    // The same for the row at `position` of `rows`, read to be shown.
    bool readShown(TableStore& stored, const RowIndex& rows, int position);
    // Row `id` as stored now, given whole; nothing changed.
    void hold(qint64 id, QList<QVariant> row);
    // The stored row whose values are held (-1: none; after a failed read,
    // that row with empty values).
    qint64 rowId() const { return m_rowId; }
    bool isUnreadable(qint64 id) const { return id >= 0 && id == m_unreadableId; }
    void forgetRow() { m_rowId = -1; }

    // An edit starts from the values held; set() then marks what it changes.
    void startEdit();
    void set(int field, const QVariant& value);
    // A value that is no change of the user's: a calculated one, the id a
    // new row was given.
    void setUnchanged(int field, const QVariant& value) { m_values[field] = value; }
    // The edit was stored as row `id`: its values are now the row's.
    void keep(qint64 id);
    // The edit was written into the row, which now holds `stored`: a column
    // changed elsewhere takes the stored value, every other one keeps its own
    // data, so a control shown it sees the very bytes it showed.
    void keepStored(const QList<QVariant>& stored);
    // The edit is dropped: the values from before it come back.
    void revert();
    // The edit is dropped with no stored row to come back to.
    void drop();

    // A save found `row` stored, changed elsewhere since the edit started;
    // starting from it instead makes the next save write over that change
    // (and only that one). Both are forgotten when the edit ends.
    void noteStoredElsewhere(QList<QVariant> row) { m_storedElsewhere = std::move(row); }
    void startFromStoredElsewhere();

    const QVariant& operator[](int field) const { return m_values[field]; }
    const QList<QVariant>& values() const { return m_values; }
    const QList<QVariant>& original() const { return m_original; }
    const std::vector<bool>& changed() const { return m_changed; }
    bool modified() const { return m_modified; }

private:
    void forgetChanges();
    // `readRow` fills the row of `id`; see read().
    bool readWith(TableStore& stored, qint64 id, const std::function<bool(QList<QVariant>&)>& readRow);

    QList<QVariant> m_values;
    QList<QVariant> m_original;
    std::optional<QList<QVariant>> m_storedElsewhere;
    std::vector<bool> m_changed;
    bool m_modified = false;
    qint64 m_rowId = -1;
    qint64 m_unreadableId = -1;
};

} // namespace data
