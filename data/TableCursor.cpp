#include "TableCursor.h"

#include "FieldText.h"
#include "RowConflict.h"

#include <QCoreApplication>

#include <algorithm>

namespace data {

namespace {

// The rows a table opened with its list read beside it shows at once: more
// than a grid shows, so the window opens full; a table with fewer is whole.
constexpr int FirstRows = 100;

// What an empty field reads as, for the reads that hand out a reference.
const QVariant noValue;

// Tells a view of a change made elsewhere, one visible row at a time.
class ViewRowSignals final : public VisibleRowsObserver {
public:
    explicit ViewRowSignals(Table& table) : m_table(table) {}
    void aboutToInsert(int position) override { emit m_table.rowAboutToBeInserted(position); }
    void inserted() override { emit m_table.rowInserted(); }
    void aboutToRemove(int position) override { emit m_table.rowAboutToBeRemoved(position); }
    void removed() override { emit m_table.rowRemoved(); }
    void changed(int position) override { emit m_table.rowTextChanged(position); }

private:
    Table& m_table;
};

} // namespace

TableCursor::TableCursor(Table& table, TableSource source, QString tableName, QList<FieldDef> fields,
                         const QString& filterField)
    : m_table(table)
    , m_source(std::move(source))
    , m_tableName(std::move(tableName))
    , m_fields(std::move(fields), filterField)
    , m_rows(m_fields.filterField() >= 0)
    , m_buffer(m_fields.size())
    , m_links([this] { emit m_table.rowsChanged(); }, [this] { emit m_table.currentChanged(); })
{
    // Queued: what waited for the edit is taken in after the handlers that
    // ended it have run.
    for (auto editEnded : {&Table::afterPost, &Table::afterCancel, &Table::afterDelete})
        QObject::connect(
            &m_table, editEnded, &m_table, [this] { catchUpElsewhere(); }, Qt::QueuedConnection);
}

void TableCursor::requireOpen() const
{
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TableCursor::requireEditing() const
{
    if (!editing())
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

void TableCursor::open()
{
    if (m_state != State::Inactive)
        return;
    m_stored = m_source.open(m_tableName, m_fields);
    // Only an event loop hands the list over; a filter already on needs
    // the whole list.
    const bool beside = m_listBeside && QCoreApplication::instance() && !(m_filtered && m_rule);
    try {
        m_rows.load(*m_stored->selectIds(m_fields.filterField(), beside ? FirstRows : 0));
        m_listComplete = !beside || m_rows.count() < FirstRows;
    } catch (const DatabaseError& e) {
        m_rows.clear();
        const DatabaseError failure = m_stored->failure(QStringLiteral("Cannot open"), e);
        m_stored.reset();
        throw failure;
    }
    m_state = State::Browse;
    m_buffer.clear();
    showRows();
    m_links.stateChanged();
    startWatching();
    if (m_listComplete)
        return;
    // Saves are noted from the start: the list read beside may be read
    // before or after them.
    m_rows.noteChanges();
    // Begun once the event loop runs, so that what the program does before
    // showing its window (the birthday scan) does not share the processor
    // with it; an action that needs the whole list begins it at once.
    QMetaObject::invokeMethod(
        &m_table, [this] { beginListRead(); }, Qt::QueuedConnection);
}

void TableCursor::close()
{
    if (m_state == State::Inactive)
        return;
    forgetCachedValues();
    m_listRead.reset();
    m_listReady.reset();
    m_listComplete = true;
    m_listFromEnd = false;
    m_watch.reset();
    m_changesWaiting = false;
    m_watchNotice.clear();
    m_stored.reset();
    m_rows.clear();
    m_rowsShown = false;
    m_state = State::Inactive;
    m_cur = -1;
    m_eof = m_bof = true;
    m_buffer.forgetRow();
    m_links.rowsChanged();
    m_links.stateChanged();
}

// ---------------------------------------------------------------- moves

void TableCursor::move(Move move)
{
    requireOpen();
    settle();
    if (reachesPastRowsRead(move))
        completeList();
    else if (move == Move::Last && !m_listComplete && !m_listReady)
        readLastRows();
    const int last = count() - 1;
    switch (move) {
    case Move::First:
        m_bof = true;
        m_eof = last < 0;
        return stepTo(last < 0 ? -1 : 0);
    case Move::Last:
        m_eof = true;
        m_bof = last < 0;
        return stepTo(last);
    case Move::Next:
        if (m_cur >= last) {
            m_eof = true;
            return;
        }
        m_eof = m_bof = false;
        return stepTo(m_cur + 1);
    case Move::Prior:
        if (m_cur <= 0) {
            m_bof = true;
            return;
        }
        m_eof = m_bof = false;
        return stepTo(m_cur - 1);
    }
}

// The first rows read reach past their last row, the last rows read past
// their first one.
bool TableCursor::reachesPastRowsRead(Move move) const
{
    if (m_listComplete)
        return false;
    if (m_listFromEnd)
        return move == Move::First || (move == Move::Prior && m_cur <= 0);
    return (move == Move::Last && m_listReady) || (move == Move::Next && m_cur >= count() - 1);
}

void TableCursor::moveTo(int visibleIndex)
{
    requireOpen();
    settle();
    if (visibleIndex >= count())
        completeList();
    if (count() == 0)
        return;
    m_eof = m_bof = false;
    stepTo(std::clamp(visibleIndex, 0, count() - 1));
}

void TableCursor::stepTo(int pos)
{
    if (pos == m_cur)
        return;
    // On a row that cannot be read the cursor stays, showing it empty, so
    // that the next move steps past it.
    m_cur = pos;
    try {
        m_links.recordChanged();
    } catch (const DatabaseError&) {
        emit m_table.afterScroll();
        throw;
    }
    emit m_table.afterScroll();
}

QString TableCursor::filterTextAt(int viewRow) const
{
    const int filterField = m_fields.filterField();
    if (filterField < 0 || viewRow < 0 || viewRow >= viewRowCount())
        return {};
    const bool pending = m_state == State::Insert ? viewRow == m_insertPos : m_state == State::Edit && viewRow == m_cur;
    if (pending)
        return m_buffer[filterField].toString();
    if (m_state == State::Insert && viewRow > m_insertPos)
        --viewRow;
    return m_rows.textAt(viewRow);
}

// ---------------------------------------------------------------- editing

void TableCursor::settle()
{
    if (!editing())
        return;
    updateRecord();
    if (m_buffer.modified())
        doPost();
    else
        cancel();
}

void TableCursor::startInsert(int position)
{
    requireOpen();
    settle();
    if (position < 0)
        completeList(); // the end of the whole list
    m_returnPos = m_cur;
    m_insertPos = position < 0 ? count() : std::min(position, count());
    m_state = State::Insert;
    m_buffer.clear();
    runCalc();
    m_eof = m_bof = true;
    m_links.rowsChanged();
    m_links.stateChanged();
    emit m_table.afterInsert();
    emit m_table.afterScroll();
}

void TableCursor::edit()
{
    if (editing())
        return;
    requireOpen();
    if (count() == 0)
        return startInsert(0);
    // A row that could not be read is read again: it is not edited blind.
    if (m_buffer.rowId() != currentId() || m_buffer.isUnreadable(currentId()))
        loadRow();
    m_buffer.startEdit();
    m_state = State::Edit;
    m_links.stateChanged();
    emit m_table.afterEdit();
}

void TableCursor::post()
{
    requireEditing();
    updateRecord();
    doPost();
}

void TableCursor::doPost()
{
    if (m_state == State::Insert) {
        listNewRow(insertPending(), m_returnPos);
        return endPost(true);
    }
    const GuardedWrite write =
        m_stored->updateRow(m_buffer.rowId(), m_buffer.original(), m_buffer.values(), m_buffer.changed());
    if (write.outcome == GuardedWrite::Outcome::Gone)
        throw RowConflict::deletedWhileEdited(rowName());
    if (write.outcome == GuardedWrite::Outcome::Refused)
        throw WriteRefused::save(write.refusal);
    if (write.outcome == GuardedWrite::Outcome::ChangedElsewhere) {
        m_buffer.noteStoredElsewhere(write.row);
        throw RowConflict::changedWhileEdited(rowName(), changedFields(write.fields, write.row));
    }
    // What others changed in the other columns shows beside the user's own.
    m_buffer.keepStored(write.row);
    showStoredRow();
    endPost(false);
}

qint64 TableCursor::insertPending()
{
    QList<QVariant> stored = m_buffer.values();
    const qint64 id = m_stored->insertRow(stored);
    if (m_fields.idField() >= 0)
        stored[m_fields.idField()] = id;
    // The row as stored, the id and what a trigger of a server changed.
    m_buffer.keepStored(stored);
    runCalc();
    return id;
}

// The new row joins the list, current when the filter shows it.
void TableCursor::listNewRow(qint64 id, int returnPos)
{
    const int filterField = m_fields.filterField();
    const bool shown = m_rows.append(id, filterField >= 0 ? m_buffer[filterField].toString() : QString());
    m_cur = shown ? count() - 1 : std::min(std::max(returnPos, 0), count() - 1);
    m_buffer.keep(shown ? id : -1);
}

void TableCursor::endPost(bool rowsChanged)
{
    m_state = State::Browse;
    forgetCachedValues();
    if (rowsChanged)
        m_links.rowsChanged();
    m_links.stateChanged();
    emit m_table.afterPost();
}

void TableCursor::postOver()
{
    requireEditing();
    m_buffer.startFromStoredElsewhere();
    post();
}

void TableCursor::postAsNew()
{
    requireEditing();
    updateRecord();
    if (m_state == State::Insert)
        return doPost();
    const qint64 id = insertPending();
    m_rows.removeAt(m_cur);
    listNewRow(id, m_cur);
    endPost(true);
}

void TableCursor::cancel()
{
    if (!editing())
        return;
    const bool inserting = m_state == State::Insert;
    m_state = State::Browse;
    if (inserting) {
        m_cur = std::min(m_returnPos, count() - 1);
        m_buffer.drop();
        m_links.rowsChanged();
    } else {
        m_buffer.revert();
    }
    m_links.stateChanged();
    emit m_table.afterCancel();
}

void TableCursor::cancelToStored()
{
    const bool wasEditing = m_state == State::Edit;
    cancel();
    if (!wasEditing)
        return;
    if (!m_buffer.read(*m_stored, currentId()))
        return takeOffList();
    showStoredRow();
    forgetCachedValues();
    m_links.recordChanged();
}

void TableCursor::dropGone()
{
    if (m_state == State::Edit)
        takeOffList();
    else
        cancel();
}

void TableCursor::remove()
{
    removeCurrent(true);
}

void TableCursor::removeAnyway()
{
    removeCurrent(false);
}

void TableCursor::removeCurrent(bool guarded)
{
    requireOpen();
    if (m_state == State::Insert)
        return cancel();
    if (count() == 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // The values the card shows are what must still be stored; a row not
    // read (or not readable) showed nothing to check.
    const bool shown = m_buffer.rowId() == currentId() && !m_buffer.isUnreadable(currentId());
    const GuardedWrite write = m_stored->deleteRow(currentId(), guarded && shown ? &m_buffer.original() : nullptr);
    if (write.outcome == GuardedWrite::Outcome::ChangedElsewhere) {
        const RowConflict conflict =
            RowConflict::changedBeforeDelete(rowName(), changedFields(write.fields, write.row));
        // While browsing, the card shows what the question is about.
        if (!editing()) {
            m_buffer.hold(currentId(), write.row);
            showStoredRow();
            forgetCachedValues();
            m_links.recordChanged();
        }
        throw conflict;
    }
    if (write.outcome == GuardedWrite::Outcome::Refused)
        throw WriteRefused::remove(write.refusal);
    takeOffList();
}

// The current row leaves the list, deleted here or elsewhere; the row after
// it becomes current (the new last one when it was the last).
void TableCursor::takeOffList()
{
    m_rows.removeAt(m_cur);
    const bool wasEditing = m_state == State::Edit;
    m_state = State::Browse;
    m_buffer.drop();
    m_cur = std::min(m_cur, count() - 1);
    m_eof = count() == 0;
    forgetCachedValues();
    m_links.rowsChanged();
    if (wasEditing)
        m_links.stateChanged();
    else
        m_links.recordChanged();
    emit m_table.afterDelete();
    emit m_table.afterScroll();
}

// The buffer holds the current row as stored now: the list shows its name,
// whoever changed it, and the calculated fields follow.
void TableCursor::showStoredRow()
{
    const int filterField = m_fields.filterField();
    if (filterField >= 0 && m_rows.textAt(m_cur) != m_buffer[filterField].toString())
        m_rows.replaceTextAt(m_cur, m_buffer[filterField].toString());
    runCalc();
}

QString TableCursor::rowName() const
{
    return m_fields.filterField() >= 0 && m_cur >= 0 ? m_rows.textAt(m_cur) : QString();
}

// Each of `fields` as the card has it beside its `stored` value.
QList<RowConflict::ChangedField> TableCursor::changedFields(const std::vector<int>& fields,
                                                            const QList<QVariant>& stored) const
{
    QList<RowConflict::ChangedField> changed;
    for (const int f : fields)
        changed.append({m_fields[f].name, m_fields[f].kind, m_buffer.values().value(f), stored.value(f)});
    return changed;
}

// ---------------------------------------------------------------- values of the current row

void TableCursor::runCalc()
{
    if (!m_calc)
        return;
    const bool outer = std::exchange(m_inCalc, true);
    try {
        m_calc(m_table);
    } catch (...) {
        m_inCalc = outer;
        throw;
    }
    m_inCalc = outer;
}

void TableCursor::loadRow()
{
    m_buffer.readShown(*m_stored, m_rows, m_cur);
    runCalc();
}

const QVariant& TableCursor::filterText()
{
    const qint64 id = currentId();
    if (m_filterValueId != id) {
        const QString text = m_rows.textAt(m_cur);
        m_filterValue = text.isEmpty() ? QVariant() : QVariant(text);
        m_filterValueId = id;
    }
    return m_filterValue;
}

const QVariant& TableCursor::value(int field)
{
    if (editing())
        return m_buffer[field];
    if (m_cur < 0)
        return noValue;
    if (field == m_fields.filterField())
        return m_buffer.isUnreadable(currentId()) ? noValue : filterText();
    if (m_buffer.rowId() == currentId())
        return m_buffer[field];
    const FieldKind kind = m_fields[field].kind;
    const bool small = kind != FieldKind::Memo && kind != FieldKind::Blob && kind != FieldKind::Calculated;
    if (m_links.suspended() && small)
        return m_blocks.value(*m_stored, m_rows, field, kind, m_cur);
    loadRow();
    return m_buffer[field];
}

void TableCursor::eachText(int field, const ColumnBlocks::TextVisit& visit)
{
    requireOpen();
    completeList();
    ColumnBlocks::eachText(*m_stored, m_rows, field, visit);
}

void TableCursor::eachStoredText(int field, const ColumnBlocks::StoredTextVisit& visit)
{
    requireOpen();
    ColumnBlocks::eachStoredText(*m_stored, field, visit);
}

QList<QVariant> TableCursor::storedValues(qint64 id)
{
    requireOpen();
    QList<QVariant> values(m_fields.size());
    try {
        if (!m_stored->readRow(id, values))
            return {};
    } catch (const DatabaseError& e) {
        throw m_stored->failure(QStringLiteral("Cannot read"), e);
    }
    return values;
}

void TableCursor::forgetCachedValues()
{
    m_blocks.clear();
    m_filterValueId = -1;
    m_filterValue.clear();
}

void TableCursor::setValue(int field, const QVariant& newValue)
{
    const FieldDef& def = m_fields[field];
    if (def.kind == FieldKind::Calculated) {
        if (!m_inCalc)
            throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
        m_buffer.setUnchanged(field, newValue);
        return;
    }
    if (def.kind == FieldKind::AutoInc)
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
    if (!editing())
        requireOpen();
    // Writing back what the row holds (a control committing unchanged text)
    // is no change: it neither starts editing nor makes the row worth a post.
    if (FieldText::sameValue(value(field), newValue))
        return;
    if (!editing()) {
        if (!m_autoEdit)
            throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
        edit();
    }
    m_buffer.set(field, newValue);
    runCalc();
    m_links.recordChanged();
}

// ---------------------------------------------------------------- filter

void TableCursor::setFilter(const QString& expression)
{
    requireOpen();
    std::optional<FilterRule> rule = FilterRule::parse(expression, m_fields.filterFieldName());
    if (rule && m_fields.filterField() < 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    settle();
    if (m_filtered)
        completeList(); // the rows it shows may lie anywhere in the list
    m_filterExpression = expression;
    m_rule = std::move(rule);
    showRows();
}

void TableCursor::setFiltered(bool on)
{
    requireOpen();
    settle();
    if (on)
        completeList();
    m_filtered = on;
    showRows();
}

// The rows the filter now shows, on the first of them. The list is told of
// only when it changed: an expression set while filtering is off, or
// filtering turned on with the rule already shown, keeps the rows, and a
// grid over a million of them need not take them in again.
void TableCursor::showRows()
{
    const std::optional<FilterRule> rule = m_filtered ? m_rule : std::nullopt;
    const bool sameRows = m_rowsShown && rule == m_shownRule;
    m_rows.show(rule);
    m_shownRule = rule;
    m_rowsShown = true;
    m_cur = count() > 0 ? 0 : -1;
    m_eof = count() == 0;
    m_bof = true;
    m_buffer.forgetRow();
    forgetCachedValues();
    if (!sameRows)
        m_links.rowsChanged();
    m_links.recordChanged();
    emit m_table.afterScroll();
}

// ---------------------------------------------------------------- bound controls

void TableCursor::enableControls()
{
    if (!m_links.resume())
        return;
    forgetCachedValues();
    m_links.catchUp();
    catchUpLater();
}

void TableCursor::updateRecord()
{
    if (editing())
        m_links.writePending();
}

// ---------------------------------------------------------------- the list read beside the program

// The watch started first: what others commit while the worker reads is
// heard of, and taken in once the list is whole. Nothing when the read has
// begun already, or the list is whole (or the table closed) meanwhile.
void TableCursor::beginListRead()
{
    if (m_listComplete || m_listRead)
        return;
    m_listRead = std::make_unique<ListReadBeside>(
        m_stored->listReadApart(m_fields.filterField()), m_rows.holdsText(), m_rows.keepsDigests(),
        [this](std::unique_ptr<RowIndex> rows) { listRead(std::move(rows)); });
}

// A read that failed beside the program is made once more on the table's own
// connection; a failure of that one is the user's to hear of.
void TableCursor::listRead(std::unique_ptr<RowIndex> rows)
{
    if (!rows) {
        rows = std::make_unique<RowIndex>(m_rows.holdsText());
        rows->load(*m_stored->selectIds(m_fields.filterField(), 0));
        if (m_rows.keepsDigests())
            rows->keepDigests();
    }
    m_listReady = std::move(rows);
    catchUpElsewhere();
}

// The saves made meanwhile go into the whole list, whether its read saw them
// or not; the filter shown is applied to it, and the current row stays.
void TableCursor::takeInList()
{
    const qint64 formerId = currentId();
    m_listReady->takeNotedFrom(m_rows);
    m_rows = std::move(*m_listReady);
    m_listReady.reset();
    m_listComplete = true;
    m_listFromEnd = false;
    m_rows.show(m_shownRule);
    m_links.rowsChanged();
    followCurrentRow(formerId);
    emit m_table.listCompleted();
}

// An action that reaches past the rows read so far waits for the worker and
// takes the whole list in first. Never during an edit: the actions that need
// it settle the edit before, and a view asking meanwhile gets the list when
// the edit ends, as from the event loop.
void TableCursor::completeList()
{
    if (m_listComplete || editing())
        return;
    beginListRead();
    if (!m_listReady)
        m_listRead->finishNow();
    if (m_listReady)
        takeInList();
}

// The last rows in the first ones' place, for a cursor sent to the last row
// before the whole list has come. A read of the whole list already begun is
// begun again: read after every save made so far, it needs none of them noted.
void TableCursor::readLastRows()
{
    RowIndex lastRows(m_rows.holdsText());
    try {
        lastRows.load(*m_stored->selectLastIds(m_fields.filterField(), FirstRows));
    } catch (const DatabaseError& e) {
        throw m_stored->failure(QStringLiteral("Cannot read"), e);
    }
    if (m_rows.keepsDigests())
        lastRows.keepDigests();
    lastRows.noteChanges();
    m_listRead.reset();
    m_rows = std::move(lastRows);
    m_listFromEnd = true;
    m_cur = -1;
    m_buffer.forgetRow();
    forgetCachedValues();
    m_links.rowsChanged();
    QMetaObject::invokeMethod(
        &m_table, [this] { beginListRead(); }, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- changes made elsewhere

// Only where an event loop runs to hear of them (not in a program that
// reads the table once and ends).
void TableCursor::startWatching()
{
    if (!QCoreApplication::instance())
        return;
    try {
        m_watch = m_stored->watch(m_fields.filterField(), m_rows, [this] { changedElsewhere(); });
    } catch (const DatabaseError& e) {
        const DatabaseError failure = m_stored->failure(QStringLiteral("Cannot open"), e);
        close();
        throw failure;
    }
}

void TableCursor::changedElsewhere()
{
    if (const QString notice = m_watch->notice(); notice != m_watchNotice) {
        m_watchNotice = notice;
        emit m_table.noticeChanged();
    }
    m_changesWaiting = true;
    catchUpElsewhere();
}

void TableCursor::catchUpLater()
{
    if (m_changesWaiting || m_listReady)
        QMetaObject::invokeMethod(
            &m_table, [this] { catchUpElsewhere(); }, Qt::QueuedConnection);
}

// The list read beside the program comes first; changes made elsewhere wait
// for it, as both wait for an edit or a walk to end.
void TableCursor::catchUpElsewhere()
{
    if (editing() || m_links.suspended())
        return;
    if (m_listReady)
        takeInList();
    if (!m_changesWaiting || !m_watch || !m_listComplete)
        return;
    m_changesWaiting = false;
    m_watch->collect([this](std::vector<StoredSpan> spans) {
        // An edit begun while the worker read: asked again when it ends.
        if (editing() || m_links.suspended() || m_state == State::Inactive) {
            m_changesWaiting = true;
            return;
        }
        takeInElsewhere(spans);
    });
}

// The list takes in each changed row where its id belongs; the card shows
// what is stored now (also when only its other columns changed).
void TableCursor::takeInElsewhere(const std::vector<StoredSpan>& spans)
{
    const qint64 formerId = currentId();
    ViewRowSignals view(m_table);
    for (const StoredSpan& span : spans)
        m_rows.replaceSpan(span, view);
    followCurrentRow(formerId);
}

// The current row stays current where it moved to; when it is gone, the
// row after it (or the new last one) takes its place.
void TableCursor::followCurrentRow(qint64 formerId)
{
    const int position = formerId < 0 ? 0 : m_rows.positionFrom(formerId);
    m_cur = count() == 0 ? -1 : std::min(position, count() - 1);
    if (count() == 0 || formerId < 0)
        m_eof = m_bof = count() == 0;
    m_buffer.forgetRow();
    forgetCachedValues();
    try {
        m_links.recordChanged();
    } catch (const DatabaseError&) {
        // The row shows empty, as after any failed read; the next move reads again.
    }
    if (currentId() != formerId)
        emit m_table.afterScroll();
}

} // namespace data
