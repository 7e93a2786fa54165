/*
 * Keeps a table's row ids in ascending order, with their filter texts and digests, and the list of
 * rows a filter leaves visible. Ids, texts and digests change in step: a row's digest is taken out
 * before its id or text changes and added afterwards, as it is computed from what is held at that
 * moment. Lookups are binary searches, so ids and visible rows must stay sorted. The table's own
 * saves arrive through append, removeAt and replaceTextAt, which note ids; replaceSpan merges in
 * rows stored elsewhere and reports to an observer.
 */
#include "RowIndex.h"

#include "DatabaseError.h"
#include "TableStore.h"

#include <QRegularExpression>

#include <algorithm>

namespace data {

std::optional<FilterRule> FilterRule::parse(const QString& expression, const QString& filterField)
{
    if (expression.trimmed().isEmpty())
        return std::nullopt;
    // The pattern covers the whole expression, so a second condition after the constant is
    // refused. Inside the constant a quote is accepted only when doubled.
    static const QRegularExpression form(QStringLiteral("^\\s*\\[([^\\]]+)\\]\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
    const QRegularExpressionMatch match = form.match(expression);
    if (!match.hasMatch() || match.captured(1).compare(filterField, Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    QString constant = match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    FilterRule rule;
    // "ab*" becomes the prefix "ab", while a lone "*" is too short and stays a constant to be
    // equalled.
    rule.prefix = constant.size() >= 2 && constant.endsWith(u'*');
    if (rule.prefix)
        constant.chop(1);
    rule.folded = NameColumn::foldUtf8(constant);
    return rule;
}

void RowIndex::load(RowReader& select, const std::atomic<bool>* stopping)
{
    clear();
    // The flag is looked at after each step, so a row just fetched when it is set is not added.
    while (select.step() && !(stopping && *stopping)) {
        m_ids.push_back(select.id(0));
        if (m_holdsText) {
            const char* text = select.text(1);
            // A null text is still appended as an empty one, so that texts and ids keep the same
            // row numbers.
            m_texts.append(text ? text : "", select.bytes(1));
        }
    }
}

void RowIndex::clear()
{
    m_ids = {};
    m_texts.clear();
    m_filtered = false;
    m_shown.reset();
    m_visible = {};
    m_digests.clear();
    // load() starts by clearing, so keepDigests() and noteChanges() have to be called after a
    // load, not before it.
    m_keepsDigests = false;
    m_notesChanges = false;
    m_noted.clear();
}

void RowIndex::show(const std::optional<FilterRule>& rule)
{
    if (!rule) {
        m_filtered = false;
        m_visible = {};
        m_shown.reset();
        return;
    }
    if (m_filtered && m_shown == rule)
        return;
    // From "al" to "ali" every match is already among the visible rows, so only those are
    // searched. From "ali" back to "al" hidden rows may match, and the whole column is searched.
    const bool narrows = m_filtered && m_shown->prefix && rule->prefix && rule->folded.startsWith(m_shown->folded);
    m_visible = m_texts.match(rule->folded, rule->prefix, narrows ? &m_visible : nullptr);
    m_filtered = true;
    m_shown = rule;
}

bool RowIndex::append(qint64 id, const QString& text)
{
    m_ids.push_back(id);
    const int row = int(m_ids.size()) - 1;
    note(row);
    if (m_holdsText)
        m_texts.append(text);
    digestAdd(row);
    const bool shown = !m_filtered || m_texts.matches(row, m_shown->folded, m_shown->prefix);
    if (m_filtered && shown)
        m_visible.push_back(row);
    return shown;
}

void RowIndex::removeAt(int position)
{
    const int row = rowAt(position);
    // Noting and the digest both read the row's id, so they come before the erase.
    note(row);
    digestRemove(row);
    m_ids.erase(m_ids.begin() + row);
    if (m_holdsText)
        m_texts.remove(row);
    if (!m_filtered)
        return;
    m_visible.erase(m_visible.begin() + position);
    // Later visible rows lie above the removed one and move down by one: with rows 2, 5 and 9
    // visible, removing position 1 leaves 2 and 8.
    for (auto it = m_visible.begin() + position; it != m_visible.end(); ++it)
        --*it;
}

void RowIndex::replaceTextAt(int position, const QString& text)
{
    if (!m_holdsText)
        return;
    // The filter is not applied again here: a visible row stays visible whatever its new text.
    const int row = rowAt(position);
    note(row);
    digestRemove(row);
    m_texts.replace(row, text);
    digestAdd(row);
}

void RowIndex::keepDigests()
{
    // The flag is set before the loop because digestAdd does nothing without it. A second call
    // returns at once, as another pass would add every row twice.
    if (std::exchange(m_keepsDigests, true))
        return;
    for (int row = 0, rows = int(m_ids.size()); row < rows; ++row)
        digestAdd(row);
}

void RowIndex::digestAdd(int row)
{
    if (m_keepsDigests)
        m_digests.add(m_ids[size_t(row)], bytesOf(row));
}

void RowIndex::digestRemove(int row)
{
    if (m_keepsDigests)
        m_digests.remove(m_ids[size_t(row)], bytesOf(row));
}

void RowIndex::noteChanges()
{
    m_notesChanges = true;
}

void RowIndex::note(int row)
{
    if (m_notesChanges)
        m_noted.insert(m_ids[size_t(row)]);
}

namespace {

// Nobody to tell: the index is not shown yet.
class Unseen final : public VisibleRowsObserver {
public:
    void aboutToInsert(int) override {}
    void inserted() override {}
    void aboutToRemove(int) override {}
    void removed() override {}
    void changed(int) override {}
};

} // namespace

void RowIndex::takeNotedFrom(const RowIndex& other)
{
    Unseen unseen;
    // Each noted id becomes a span of its own. When `other` no longer has the row, the span is
    // empty and replaceSpan removes the row here.
    for (const qint64 id : other.m_noted)
        replaceSpan(other.spanOf(id), unseen);
}

StoredSpan RowIndex::spanOf(qint64 id) const
{
    StoredSpan span {id, id, {}};
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (found != m_ids.end() && *found == id)
        span.rows.push_back({id, bytesOf(int(found - m_ids.begin())).toByteArray()});
    return span;
}

int RowIndex::visiblePosition(int row) const
{
    if (!m_filtered)
        return row;
    const auto found = std::lower_bound(m_visible.begin(), m_visible.end(), row);
    // For a hidden row the search lands on the next visible one, hence the comparison.
    return found != m_visible.end() && *found == row ? int(found - m_visible.begin()) : -1;
}

bool RowIndex::shows(QByteArrayView text) const
{
    return !m_filtered || NameColumn::textMatches(text, m_shown->folded, m_shown->prefix);
}

int RowIndex::positionFrom(qint64 id) const
{
    const int row = int(std::lower_bound(m_ids.begin(), m_ids.end(), id) - m_ids.begin());
    if (!m_filtered)
        return row;
    // A hidden row gives the place of the next visible one: with rows 2, 5 and 9 visible, row 3
    // gives position 1.
    return int(std::lower_bound(m_visible.begin(), m_visible.end(), row) - m_visible.begin());
}

// A merge of the rows held in the span with the rows stored there now, both
// in id order: what only one side has comes or goes, a text that differs is
// replaced.
void RowIndex::replaceSpan(const StoredSpan& span, VisibleRowsObserver& observer)
{
    int row = int(std::lower_bound(m_ids.begin(), m_ids.end(), span.firstId) - m_ids.begin());
    auto stored = span.rows.begin();
    // With ids 3, 5 and 7 held and 3 and 6 stored for the span 3 to 7, 3 is compared, 5 removed, 6
    // inserted before 7, and 7 removed. A removal does not advance `row`, since the next row has
    // moved into its place.
    while (true) {
        const bool held = row < int(m_ids.size()) && m_ids[size_t(row)] <= span.lastId;
        if (!held && stored == span.rows.end())
            return;
        if (held && (stored == span.rows.end() || m_ids[size_t(row)] < stored->id)) {
            removeRow(row, observer);
        } else if (!held || stored->id < m_ids[size_t(row)]) {
            insertRow(row++, *stored++, observer);
        } else {
            if (m_holdsText && bytesOf(row) != QByteArrayView(stored->text))
                renameRow(row, stored->text, observer);
            ++row;
            ++stored;
        }
    }
}

void RowIndex::insertRow(int row, const ListedRow& listed, VisibleRowsObserver& observer)
{
    const QByteArrayView text = m_holdsText ? QByteArrayView(listed.text) : QByteArrayView();
    const bool shown = shows(text);
    const auto visibleAt = std::lower_bound(m_visible.begin(), m_visible.end(), row);
    const int position = m_filtered ? int(visibleAt - m_visible.begin()) : row;
    // The observer hears of the insert while count() and the positions are still the old ones.
    if (shown)
        observer.aboutToInsert(position);
    m_ids.insert(m_ids.begin() + row, listed.id);
    if (m_holdsText)
        m_texts.insert(row, text);
    digestAdd(row);
    if (m_filtered) {
        // Rows from the insertion point on move up by one before the new one goes in: inserting
        // row 5 into 2, 5, 9 gives 2, 6, 10 and then 2, 5, 6, 10.
        for (auto it = visibleAt; it != m_visible.end(); ++it)
            ++*it;
        if (shown)
            m_visible.insert(m_visible.begin() + position, row);
    }
    if (shown)
        observer.inserted();
}

void RowIndex::removeRow(int row, VisibleRowsObserver& observer)
{
    const int position = visiblePosition(row);
    if (position >= 0)
        observer.aboutToRemove(position);
    digestRemove(row);
    m_ids.erase(m_ids.begin() + row);
    if (m_holdsText)
        m_texts.remove(row);
    if (m_filtered) {
        // upper_bound passes over the row's own entry, which is erased by position below. Removing
        // a hidden row still shifts the visible ones after it.
        auto after = std::upper_bound(m_visible.begin(), m_visible.end(), row);
        for (auto it = after; it != m_visible.end(); ++it)
            --*it;
        if (position >= 0)
            m_visible.erase(m_visible.begin() + position);
    }
    if (position >= 0)
        observer.removed();
}

// Under a filter a new text can bring a row into the visible ones or take it out.
void RowIndex::renameRow(int row, QByteArrayView text, VisibleRowsObserver& observer)
{
    const int position = visiblePosition(row);
    const bool shown = shows(text);
    if (position >= 0 && !shown)
        observer.aboutToRemove(position);
    // For a hidden row this is the place it would take among the visible ones.
    const int newPosition = position >= 0 ? position : positionFrom(m_ids[size_t(row)]);
    if (position < 0 && shown)
        observer.aboutToInsert(newPosition);
    digestRemove(row);
    m_texts.replace(row, text);
    digestAdd(row);
    if (!m_filtered)
        return observer.changed(row);
    if (position >= 0 && shown)
        return observer.changed(position);
    // The row keeps its number, so only its own entry in m_visible comes or goes and no other
    // shifts. A row hidden both before and after is not reported.
    if (position >= 0) {
        m_visible.erase(m_visible.begin() + position);
        observer.removed();
    } else if (shown) {
        m_visible.insert(m_visible.begin() + newPosition, row);
        observer.inserted();
    }
}

} // namespace data
