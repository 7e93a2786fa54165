#pragma once

#include "BlockDigests.h"
#include "ChangeWatch.h"
#include "LargeArrayAllocator.h"
#include "NameColumn.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#include <set>
#include <vector>

namespace data {

class RowReader;

// What a filter expression selects: the rows whose filter text, folded by
// Turkish rules, begins with (prefix) or equals `folded`.
struct FilterRule {
    QByteArray folded;
    bool prefix = false;
    bool operator==(const FilterRule&) const = default;

    // [Field]='constant' with quotes doubled inside, the field named without
    // regard to case; a constant ending in "*" and at least two characters
    // long asks for a prefix. nullopt for a blank expression; anything else
    // throws "Invalid filter expression: %1".
    static std::optional<FilterRule> parse(const QString& expression, const QString& filterField);
};

// Hears, row by row, how a change made elsewhere moves the visible rows:
// before and after each row joins or leaves them, and after one's text changed.
class VisibleRowsObserver {
public:
    virtual ~VisibleRowsObserver() = default;
    virtual void aboutToInsert(int position) = 0;
    virtual void inserted() = 0;
    virtual void aboutToRemove(int position) = 0;
    virtual void removed() = 0;
    virtual void changed(int position) = 0;
};

// Every stored row of a table in id order, with the text of its filter column
// when it has one, and the rows a filter leaves visible. Positions count the
// visible rows; rows count every stored one.
class RowIndex {
public:
    explicit RowIndex(bool holdsText) : m_holdsText(holdsText) {}

    // Reads a select of id (and text) in id order; every row visible. Stops
    // early, with the rows read so far, once `stopping` is set.
    void load(RowReader& select, const std::atomic<bool>* stopping = nullptr);
    void clear();
    bool holdsText() const { return m_holdsText; }

    int count() const { return m_filtered ? int(m_visible.size()) : int(m_ids.size()); }
    int rowAt(int position) const { return m_filtered ? m_visible[size_t(position)] : position; }
    qint64 idAt(int position) const { return m_ids[size_t(rowAt(position))]; }
    QString textAt(int position) const { return m_texts.text(rowAt(position)); }

    // Shows the rows the rule selects (every row without one). A longer
    // prefix only narrows what the shorter one kept.
    void show(const std::optional<FilterRule>& rule);

    // A new row has the highest id: it joins the end, and the visible rows
    // when it matches the filter shown. Returns whether it is visible.
    bool append(qint64 id, const QString& text);
    void removeAt(int position);
    void replaceTextAt(int position, const QString& text);

    // From now on keeps a digest of the rows per block of ids (BlockDigests),
    // for comparing the list with what is stored.
    void keepDigests();
    bool keepsDigests() const { return m_keepsDigests; }
    const BlockDigests& digests() const { return m_digests; }

    // From now on notes the ids of the rows this index changes through
    // append, removeAt and replaceTextAt: the saves of the table that holds it.
    void noteChanges();
    // Makes every row `other` noted what it is in `other` now (there or not,
    // and its text): a list read beside the table, which may have been read
    // before or after those saves, takes them in.
    void takeNotedFrom(const RowIndex& other);

    // Makes the rows with ids in the span what the span holds, telling
    // `observer` of every visible row that comes, goes or changes.
    void replaceSpan(const StoredSpan& span, VisibleRowsObserver& observer);
    // The visible position of the first visible row whose id is `id` or
    // higher (count() when none is).
    int positionFrom(qint64 id) const;

private:
    // The visible position of a stored row; -1 when the filter hides it.
    int visiblePosition(int row) const;
    bool shows(QByteArrayView text) const;
    void insertRow(int row, const ListedRow& listed, VisibleRowsObserver& observer);
    void removeRow(int row, VisibleRowsObserver& observer);
    void renameRow(int row, QByteArrayView text, VisibleRowsObserver& observer);
    QByteArrayView bytesOf(int row) const { return m_holdsText ? m_texts.bytes(row) : QByteArrayView(); }
    void digestAdd(int row);
    void digestRemove(int row);
    void note(int row);
    // The stored row with that id as a span of that id alone (empty when none).
    StoredSpan spanOf(qint64 id) const;

    bool m_holdsText;
    LargeArray<qint64> m_ids;
    NameColumn m_texts;
    // While a rule is shown, `m_visible` lists the rows it keeps, ascending.
    bool m_filtered = false;
    std::optional<FilterRule> m_shown;
    std::vector<int> m_visible;
    bool m_keepsDigests = false;
    BlockDigests m_digests;
    bool m_notesChanges = false;
    std::set<qint64> m_noted;
};

} // namespace data
