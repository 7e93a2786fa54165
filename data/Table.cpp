#include "Table.h"

#include "ColumnBlocks.h"
#include "FieldText.h"
#include "LocaleFormats.h"
#include "RowIndex.h"
#include "StoredTable.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace data {

namespace {

// What an empty field reads as, for the reads that hand out a reference.
const QVariant noValue;

} // namespace

struct Table::Impl {
    explicit Impl(Table& table) : q(table) {}

    Table& q;
    QString fileName;
    QString tableName;
    QList<FieldDef> fields;
    QHash<QString, int> fieldIndex; // name as declared, and in lower case -> index
    QString filterFieldName;
    int filterField = -1;
    int idField = -1;
    std::function<QDate()> today = [] { return QDate::currentDate(); };

    std::unique_ptr<StoredTable> stored;
    RowIndex rows {false};

    QString filterExpression;
    std::optional<FilterRule> rule;
    bool filtered = false;

    // Cursor over the visible rows.
    State state = State::Inactive;
    int cur = -1;
    bool eof = true;
    bool bof = true;
    int insertPos = -1; // view position of the unsaved new row
    int returnPos = -1; // where a cancelled new row leaves the cursor

    // The record buffer: the current row's values (or the pending row's).
    QList<QVariant> values;
    QList<QVariant> original;
    std::vector<bool> changed;
    bool modified = false;
    qint64 loadedId = -1; // the stored row whose values are in the buffer
    qint64 unreadableId = -1; // a stored row whose read failed: its buffer is empty
    bool inCalc = false;
    std::function<void(Table&)> calc;

    ColumnBlocks blocks;
    // The filter column's text of one stored row, kept so that reading it
    // again (a card, a reminder) does not decode it again.
    qint64 filterValueId = -1;
    QVariant filterValue;

    int disabled = 0;
    bool rowsChangedWhileDisabled = false;
    int suppressRecord = 0;
    bool recordChangedWhileSuppressed = false;
    bool autoEdit = true;
    QList<DataLink*> links;

    int count() const { return rows.count(); }
    qint64 currentId() const { return cur < 0 ? -1 : rows.idAt(cur); }
    bool editing() const { return state == State::Edit || state == State::Insert; }

    // A walk reads the same field row after row: the last name found is
    // compared before the names are hashed.
    mutable QString lastFieldName;
    mutable int lastFieldIndex = -1;

    int indexOf(const QString& name) const
    {
        const bool sameText = name.constData() == lastFieldName.constData() && name.size() == lastFieldName.size();
        if (lastFieldIndex >= 0 && (sameText || name == lastFieldName))
            return lastFieldIndex;
        int index = fieldIndex.value(name, -1);
        if (index < 0)
            index = fieldIndex.value(name.toLower(), -1);
        if (index < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
        lastFieldName = name;
        lastFieldIndex = index;
        return index;
    }
    void requireOpen() const
    {
        if (state == State::Inactive)
            throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    }

    void disconnect();

    // ---- record buffer ----
    void runCalc();
    void newBuffer();
    void loadRow();
    const QVariant& filterText();
    const QVariant& value(int field);
    void forgetCachedValues();
    void setValue(int field, const QVariant& newValue);

    // ---- states and moves ----
    void settle();
    void doPost();
    void doCancel();
    void startInsert(int position);
    void moveTo(int pos);
    void showFirstAfterFilter();

    // ---- notifications ----
    void notifyRows();
    void notifyRecord();
    void notifyState();
};

void Table::Impl::disconnect()
{
    forgetCachedValues();
    stored.reset();
}

// ---------------------------------------------------------------- record buffer

void Table::Impl::runCalc()
{
    if (!calc)
        return;
    const bool outer = std::exchange(inCalc, true);
    try {
        calc(q);
    } catch (...) {
        inCalc = outer;
        throw;
    }
    inCalc = outer;
}

void Table::Impl::newBuffer()
{
    values = QList<QVariant>(fields.size());
    original = values;
    changed.assign(size_t(fields.size()), false);
    modified = false;
    loadedId = -1;
    runCalc();
}

void Table::Impl::loadRow()
{
    const qint64 id = currentId();
    values = QList<QVariant>(fields.size());
    try {
        stored->readRow(id, values);
    } catch (const DatabaseError& e) {
        // The row reads as empty until it is read again, so that no control
        // goes on showing the values of the row before it.
        values = QList<QVariant>(fields.size());
        loadedId = unreadableId = id;
        throw stored->failure(QStringLiteral("Cannot read"), e);
    }
    loadedId = id;
    unreadableId = -1;
    runCalc();
}

const QVariant& Table::Impl::filterText()
{
    const qint64 id = currentId();
    if (filterValueId != id) {
        const QString text = rows.textAt(cur);
        filterValue = text.isEmpty() ? QVariant() : QVariant(text);
        filterValueId = id;
    }
    return filterValue;
}

const QVariant& Table::Impl::value(int field)
{
    if (editing())
        return values[field];
    if (cur < 0)
        return noValue;
    if (field == filterField)
        return currentId() == unreadableId ? noValue : filterText();
    if (loadedId == currentId())
        return values[field];
    const FieldKind kind = fields[field].kind;
    const bool small = kind != FieldKind::Memo && kind != FieldKind::Blob && kind != FieldKind::Calculated;
    if (disabled > 0 && small)
        return blocks.value(*stored, rows, field, kind, cur);
    loadRow();
    return values[field];
}

void Table::Impl::forgetCachedValues()
{
    blocks.clear();
    filterValueId = -1;
    filterValue.clear();
}

void Table::Impl::setValue(int field, const QVariant& newValue)
{
    const FieldDef& def = fields[field];
    if (def.kind == FieldKind::Calculated) {
        if (!inCalc)
            throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(def.name));
        values[field] = newValue;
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
        if (!autoEdit)
            throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
        q.edit();
    }
    values[field] = newValue;
    changed[size_t(field)] = true;
    modified = true;
    runCalc();
    notifyRecord();
}

// ---------------------------------------------------------------- states and moves

void Table::Impl::settle()
{
    if (!editing())
        return;
    q.updateRecord();
    if (modified)
        doPost();
    else
        doCancel();
}

void Table::Impl::doPost()
{
    if (!editing())
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    const bool inserting = state == State::Insert;
    if (inserting) {
        const qint64 id = stored->insertRow(values);
        const bool shown = rows.append(id, filterField >= 0 ? values[filterField].toString() : QString());
        if (idField >= 0)
            values[idField] = id;
        cur = shown ? count() - 1 : std::min(std::max(returnPos, 0), count() - 1);
        loadedId = shown ? id : -1;
    } else {
        stored->updateRow(loadedId, values, changed);
        if (filterField >= 0 && changed[size_t(filterField)])
            rows.replaceTextAt(cur, values[filterField].toString());
    }
    state = State::Browse;
    original = values;
    changed.assign(size_t(fields.size()), false);
    modified = false;
    forgetCachedValues();
    if (inserting)
        notifyRows();
    notifyState();
    emit q.afterPost();
}

void Table::Impl::doCancel()
{
    if (!editing())
        return;
    const bool inserting = state == State::Insert;
    state = State::Browse;
    if (inserting) {
        cur = std::min(returnPos, count() - 1);
        loadedId = -1;
    } else {
        values = original;
    }
    changed.assign(size_t(fields.size()), false);
    modified = false;
    if (inserting)
        notifyRows();
    notifyState();
    emit q.afterCancel();
}

void Table::Impl::startInsert(int position)
{
    requireOpen();
    settle();
    returnPos = cur;
    insertPos = position < 0 ? count() : std::min(position, count());
    state = State::Insert;
    newBuffer();
    eof = bof = true;
    notifyRows();
    notifyState();
    emit q.afterInsert();
    emit q.afterScroll();
}

void Table::Impl::moveTo(int pos)
{
    if (pos == cur)
        return;
    // On a row that cannot be read the cursor stays, showing it empty, so
    // that the next move steps past it.
    cur = pos;
    try {
        notifyRecord();
    } catch (const DatabaseError&) {
        emit q.afterScroll();
        throw;
    }
    emit q.afterScroll();
}

void Table::Impl::showFirstAfterFilter()
{
    cur = count() > 0 ? 0 : -1;
    eof = count() == 0;
    bof = true;
    loadedId = -1;
    forgetCachedValues();
    notifyRows();
    notifyRecord();
    emit q.afterScroll();
}

// ---------------------------------------------------------------- notifications

void Table::Impl::notifyRows()
{
    if (disabled > 0)
        rowsChangedWhileDisabled = true;
    else
        emit q.rowsChanged();
}

void Table::Impl::notifyRecord()
{
    if (disabled > 0)
        return;
    if (suppressRecord > 0) {
        recordChangedWhileSuppressed = true;
        return;
    }
    const QList<DataLink*> current = links;
    std::exception_ptr readFailure;
    for (DataLink* link : current) {
        try {
            link->recordChanged();
        } catch (const DatabaseError&) {
            readFailure = std::current_exception();
            break;
        }
    }
    // A row that could not be read now reads as empty: every link is told
    // again, those told before the failure too, so that none goes on showing
    // the row before it. The failure is passed on once all are told.
    if (readFailure)
        for (DataLink* link : current)
            link->recordChanged();
    emit q.currentChanged();
    if (readFailure)
        std::rethrow_exception(readFailure);
}

void Table::Impl::notifyState()
{
    if (disabled > 0)
        return;
    const QList<DataLink*> current = links;
    for (DataLink* link : current)
        link->stateChanged();
    notifyRecord();
}

// ================================================================ Table

Table::Table(QString fileName, QString tableName, QList<FieldDef> fields, QString filterField, QObject* parent)
    : QObject(parent)
    , m(std::make_unique<Impl>(*this))
{
    m->fileName = std::move(fileName);
    m->tableName = std::move(tableName);
    m->fields = std::move(fields);
    m->filterFieldName = std::move(filterField);
    for (int f = 0; f < m->fields.size(); ++f) {
        m->fieldIndex.insert(m->fields[f].name, f);
        m->fieldIndex.insert(m->fields[f].name.toLower(), f);
        if (m->fields[f].kind == FieldKind::AutoInc)
            m->idField = f;
    }
    if (!m->filterFieldName.isEmpty())
        m->filterField = m->indexOf(m->filterFieldName);
    m->rows = RowIndex(m->filterField >= 0);
}

Table::~Table()
{
    m->disconnect();
}

void Table::open()
{
    if (isOpen())
        return;
    m->stored = std::make_unique<StoredTable>(m->fileName, m->tableName, m->fields);
    try {
        SqliteStatement select = m->stored->selectIds(m->filterField);
        m->rows.load(select);
    } catch (const DatabaseError& e) {
        m->rows.clear();
        const DatabaseError failure = m->stored->failure(QStringLiteral("Cannot open"), e);
        m->disconnect();
        throw failure;
    }
    m->rows.show(m->filtered ? m->rule : std::nullopt);
    m->state = State::Browse;
    m->values = QList<QVariant>(m->fields.size());
    m->changed.assign(size_t(m->fields.size()), false);
    m->modified = false;
    m->showFirstAfterFilter();
    m->notifyState();
}

void Table::close()
{
    if (!isOpen())
        return;
    m->disconnect();
    m->rows.clear();
    m->state = State::Inactive;
    m->cur = -1;
    m->eof = m->bof = true;
    m->loadedId = -1;
    m->notifyRows();
    m->notifyState();
}

bool Table::isOpen() const
{
    return m->state != State::Inactive;
}
const QList<FieldDef>& Table::fields() const
{
    return m->fields;
}
const FieldDef& Table::field(const QString& name) const
{
    return m->fields[m->indexOf(name)];
}
QString Table::fileName() const
{
    return m->fileName;
}
Table::State Table::state() const
{
    return m->state;
}
bool Table::isEditing() const
{
    return m->editing();
}
bool Table::modified() const
{
    return m->modified;
}
void Table::setCalcFields(std::function<void(Table&)> callback)
{
    m->calc = std::move(callback);
}
void Table::setClock(std::function<QDate()> today)
{
    m->today = std::move(today);
}

// ---- navigation

void Table::first()
{
    m->requireOpen();
    m->settle();
    m->bof = true;
    m->eof = m->count() == 0;
    m->moveTo(m->count() > 0 ? 0 : -1);
}

void Table::next()
{
    m->requireOpen();
    m->settle();
    if (m->cur + 1 < m->count()) {
        m->eof = m->bof = false;
        m->moveTo(m->cur + 1);
    } else {
        m->eof = true;
    }
}

void Table::prior()
{
    m->requireOpen();
    m->settle();
    if (m->cur > 0) {
        m->eof = m->bof = false;
        m->moveTo(m->cur - 1);
    } else {
        m->bof = true;
    }
}

void Table::last()
{
    m->requireOpen();
    m->settle();
    m->eof = true;
    m->bof = m->count() == 0;
    m->moveTo(m->count() - 1);
}

void Table::moveTo(int visibleIndex)
{
    m->requireOpen();
    m->settle();
    if (m->count() == 0)
        return;
    m->eof = m->bof = false;
    m->moveTo(std::clamp(visibleIndex, 0, m->count() - 1));
}

bool Table::eof() const
{
    return m->eof || m->count() == 0;
}
bool Table::bof() const
{
    return m->bof || m->count() == 0;
}
int Table::recordCount() const
{
    return m->count();
}

int Table::recNo() const
{
    if (m->state == State::Insert)
        return -1;
    return m->cur + 1;
}

bool Table::isEmpty() const
{
    return m->count() == 0 && m->state != State::Insert;
}

int Table::viewRowCount() const
{
    return m->count() + (m->state == State::Insert ? 1 : 0);
}

int Table::viewCurrentRow() const
{
    return m->state == State::Insert ? m->insertPos : m->cur;
}

QString Table::viewFilterFieldText(int viewRow) const
{
    if (m->filterField < 0 || viewRow < 0 || viewRow >= viewRowCount())
        return {};
    const bool pending =
        m->state == State::Insert ? viewRow == m->insertPos : m->state == State::Edit && viewRow == m->cur;
    if (pending)
        return m->values[m->filterField].toString();
    if (m->state == State::Insert && viewRow > m->insertPos)
        --viewRow;
    return m->rows.textAt(viewRow);
}

// ---- editing

void Table::append()
{
    m->startInsert(-1);
}

void Table::insert()
{
    m->startInsert(std::max(m->cur, 0));
}

void Table::edit()
{
    if (m->editing())
        return;
    m->requireOpen();
    if (m->count() == 0) {
        insert();
        return;
    }
    // A row that could not be read is read again: it is not edited blind.
    if (m->loadedId != m->currentId() || m->unreadableId == m->currentId())
        m->loadRow();
    m->original = m->values;
    m->changed.assign(size_t(m->fields.size()), false);
    m->modified = false;
    m->state = State::Edit;
    m->notifyState();
    emit afterEdit();
}

void Table::post()
{
    if (!m->editing())
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    updateRecord();
    m->doPost();
}

void Table::flush()
{
    // Every post is its own committed transaction, made durable by
    // the synchronous setting of StoredTable: by the time it returns it is on disk already.
    m->requireOpen();
}

void Table::cancel()
{
    m->doCancel();
}

void Table::remove()
{
    m->requireOpen();
    if (m->state == State::Insert) {
        m->doCancel();
        return;
    }
    if (m->count() == 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    m->stored->deleteRow(m->currentId());
    m->rows.removeAt(m->cur);
    const bool wasEditing = m->state == State::Edit;
    m->state = State::Browse;
    m->modified = false;
    m->changed.assign(size_t(m->fields.size()), false);
    m->cur = std::min(m->cur, m->count() - 1);
    m->eof = m->count() == 0;
    m->loadedId = -1;
    m->forgetCachedValues();
    m->notifyRows();
    if (wasEditing)
        m->notifyState();
    else
        m->notifyRecord();
    emit afterDelete();
    emit afterScroll();
}

// ---- fields

bool Table::isNull(const QString& field) const
{
    return !m->value(m->indexOf(field)).isValid();
}

QString Table::asString(const QString& field) const
{
    const int f = m->indexOf(field);
    return FieldText::toText(m->value(f), m->fields[f].kind);
}

double Table::asFloat(const QString& field) const
{
    const int f = m->indexOf(field);
    const QVariant v = m->value(f);
    if (!v.isValid())
        return 0;
    if (m->fields[f].isNumber() || m->fields[f].kind == FieldKind::AutoInc || m->fields[f].kind == FieldKind::Boolean)
        return v.toDouble();
    const QString text = asString(field);
    const std::optional<double> number = LocaleFormats::parseNumber(text);
    if (!number)
        throw DatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *number;
}

bool Table::asBoolean(const QString& field) const
{
    return m->value(m->indexOf(field)).toBool();
}

QByteArray Table::asBlob(const QString& field) const
{
    const int f = m->indexOf(field);
    const QVariant v = m->value(f);
    return m->fields[f].kind == FieldKind::Blob ? v.toByteArray() : asString(field).toUtf8();
}

qint64 Table::blobSize(const QString& field) const
{
    return asBlob(field).size();
}

void Table::setAsString(const QString& field, const QString& text)
{
    const int f = m->indexOf(field);
    m->setValue(f, FieldText::fromText(m->fields[f], text, m->today()));
}

void Table::setAsFloat(const QString& field, double value)
{
    const int f = m->indexOf(field);
    const FieldDef& def = m->fields[f];
    if (def.isNumber())
        m->setValue(f, value);
    else if (def.kind == FieldKind::Boolean)
        m->setValue(f, value != 0);
    else
        setAsString(field, LocaleFormats::generalNumber(value));
}

void Table::setAsBoolean(const QString& field, bool value)
{
    const int f = m->indexOf(field);
    if (m->fields[f].kind == FieldKind::Boolean)
        m->setValue(f, value);
    else if (m->fields[f].isNumber())
        m->setValue(f, value ? 1.0 : 0.0);
    else
        setAsString(field, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void Table::setNull(const QString& field)
{
    m->setValue(m->indexOf(field), QVariant());
}

void Table::setBlob(const QString& field, const QByteArray& bytes)
{
    const int f = m->indexOf(field);
    m->setValue(f, bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

void Table::loadBlobFromFile(const QString& field, const QString& path)
{
    m->indexOf(field);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot open file %1").arg(QDir::toNativeSeparators(path)));
    setBlob(field, file.readAll());
}

void Table::clearBlob(const QString& field)
{
    setNull(field);
}

void Table::setAutoEdit(bool on)
{
    m->autoEdit = on;
}
bool Table::autoEdit() const
{
    return m->autoEdit;
}

// ---- filter

void Table::setFilter(const QString& expression)
{
    m->requireOpen();
    std::optional<FilterRule> rule = FilterRule::parse(expression, m->filterFieldName);
    if (rule && m->filterField < 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    m->settle();
    m->filterExpression = expression;
    m->rule = std::move(rule);
    m->rows.show(m->filtered ? m->rule : std::nullopt);
    m->showFirstAfterFilter();
}

QString Table::filter() const
{
    return m->filterExpression;
}

void Table::setFiltered(bool on)
{
    m->requireOpen();
    m->settle();
    m->filtered = on;
    m->rows.show(m->filtered ? m->rule : std::nullopt);
    m->showFirstAfterFilter();
}

bool Table::filtered() const
{
    return m->filtered;
}

// ---- bound controls

void Table::disableControls()
{
    ++m->disabled;
}

void Table::enableControls()
{
    if (m->disabled == 0 || --m->disabled > 0)
        return;
    m->forgetCachedValues();
    if (m->rowsChangedWhileDisabled) {
        m->rowsChangedWhileDisabled = false;
        emit rowsChanged();
    }
    m->notifyState();
}

bool Table::controlsDisabled() const
{
    return m->disabled > 0;
}

void Table::addLink(DataLink* link)
{
    if (!m->links.contains(link))
        m->links.append(link);
}

void Table::removeLink(DataLink* link)
{
    m->links.removeAll(link);
}

void Table::updateRecord()
{
    if (!m->editing())
        return;
    // Every control writes before any is told of the new values, so that a
    // refresh cannot overwrite a control's text before it has been written.
    ++m->suppressRecord;
    try {
        const QList<DataLink*> current = m->links;
        for (DataLink* link : current)
            link->updateData();
    } catch (...) {
        --m->suppressRecord;
        throw;
    }
    --m->suppressRecord;
    if (m->suppressRecord == 0 && m->recordChangedWhileSuppressed) {
        m->recordChangedWhileSuppressed = false;
        m->notifyRecord();
    }
}

} // namespace data
