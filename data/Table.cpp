#include "Table.h"

#include "LocaleFormats.h"
#include "NameColumn.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace data {

namespace {

// Rows fetched at once for a column read while the rows are walked with
// controls suspended; a block also stops where the ids spread too far apart,
// so a sparse (filtered) walk never reads far beyond the rows it visits.
constexpr int blockRows = 4096;
constexpr qint64 blockIdSpan = 4 * blockRows;

QString quoted(const QString& identifier)
{
    return u'"' + identifier + u'"';
}

// The filter expression reduced to what it selects.
struct FilterRule {
    QByteArray folded; // the constant, case-folded, without the trailing star
    bool prefix = false;
    bool operator==(const FilterRule&) const = default;
};

// [Field]='constant' with quotes doubled inside; a constant ending in "*"
// and at least two characters long asks for a prefix.
std::optional<FilterRule> parseFilter(const QString& expression, const QString& filterField)
{
    if (expression.trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^\\s*\\[([^\\]]+)\\]\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
    const QRegularExpressionMatch match = form.match(expression);
    if (!match.hasMatch() || match.captured(1).compare(filterField, Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    QString constant = match.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    FilterRule rule;
    rule.prefix = constant.size() >= 2 && constant.endsWith(u'*');
    if (rule.prefix)
        constant.chop(1);
    rule.folded = NameColumn::foldUtf8(constant);
    return rule;
}

// What an empty field reads as, for the reads that hand out a reference.
const QVariant noValue;

// Decodes UTF-8 into `text`. Plain ASCII is widened into text's own buffer
// when no one else shares it and it is large enough, without allocating.
void assignUtf8(QString& text, const char* utf8, qsizetype bytes)
{
    if (text.isDetached() && text.capacity() >= bytes) {
        if (text.size() != bytes)
            text.resize(bytes);
        const auto* in = reinterpret_cast<const unsigned char*>(utf8);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        qsizetype i = 0;
        for (; i < bytes && in[i] < 0x80; ++i)
            out[i] = in[i];
        if (i == bytes)
            return;
    }
    text = QString::fromUtf8(utf8, bytes);
}

// Missing, or text or bytes of length 0: what an empty control writes.
bool isEmptyValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return true;
    case QMetaType::QString: return value.toString().isEmpty();
    case QMetaType::QByteArray: return value.toByteArray().isEmpty();
    default: return false;
    }
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a == b || (isEmptyValue(a) && isEmptyValue(b));
}

QString cutToSize(const QString& text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    QString cut = text.left(size);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// A save is on disk when its commit returns, power cut or not: FULL syncs the
// log at every commit; EXTRA also syncs the folder where a journal file comes
// and goes (a rollback journal left behind by a power cut would undo the save).
void makeCommitsDurable(sqlite3* db)
{
    SqliteStatement::exec(db, QStringLiteral("PRAGMA synchronous=EXTRA"));
}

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

    QString connectionName;
    sqlite3* db = nullptr;

    // Every stored row in Id order: its id and (when filtering is supported) its filter text.
    LargeArray<qint64> ids;
    NameColumn names;

    // Filter: when `viewFiltered`, `visible` lists the row indexes shown, ascending.
    QString filterExpression;
    std::optional<FilterRule> rule;
    bool filtered = false;
    bool viewFiltered = false;
    std::optional<FilterRule> appliedRule;
    std::vector<int> visible;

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
    std::unique_ptr<SqliteStatement> selectRow;

    // One column of the visible rows from `start` on. A string column keeps
    // its rows' UTF-8 one after another and is decoded as it is read, into a
    // text that is reused while no caller holds on to it, so a walk over the
    // rows does not allocate for every row; other kinds keep their values.
    struct Block {
        int field = -1;
        bool text = false;
        int start = 0;
        int size = 0;
        std::string utf8;
        std::vector<std::uint32_t> utf8End;
        std::vector<std::uint8_t> null;
        std::vector<QVariant> values;
        std::unique_ptr<SqliteStatement> select;
    };
    std::vector<Block> blocks;
    QVariant blockText; // a string read from a block, always holding a QString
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

    // ---- basics ----
    int count() const { return viewFiltered ? int(visible.size()) : int(ids.size()); }
    int rowAt(int pos) const { return viewFiltered ? visible[size_t(pos)] : pos; }
    qint64 currentId() const { return cur < 0 ? -1 : ids[size_t(rowAt(cur))]; }
    bool editing() const { return state == State::Edit || state == State::Insert; }
    QString storedColumns() const;
    // The auto-increment column, or SQLite's own rowid for a table without one.
    QString idColumn() const { return idField >= 0 ? quoted(fields[idField].name) : QStringLiteral("rowid"); }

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
    DatabaseError failure(const QString& action, const DatabaseError& cause) const
    {
        return DatabaseError(QStringLiteral("%1 '%2': %3").arg(action, fileName, cause.message()));
    }

    // ---- opening ----
    void connect();
    void disconnect();
    void checkSchema();
    void loadRows();

    // ---- record buffer ----
    void runCalc();
    void newBuffer();
    void loadRow();
    Block& blockFor(int field);
    void fillBlock(Block& block);
    void appendToBlock(Block& block, const SqliteStatement* select);
    const QVariant& readBlock(const Block& block, size_t offset);
    const QVariant& blockValue(int field);
    const QVariant& filterText();
    const QVariant& value(int field);
    void forgetCachedValues();
    void setValue(int field, const QVariant& newValue);

    // ---- writing ----
    template <typename Work> void inTransaction(const QString& action, Work work);
    qint64 insertRow();
    void updateRow();
    void deleteRow(qint64 id);
    void runOnOneRow(SqliteStatement& statement);

    // ---- states and moves ----
    void settle();
    void doPost();
    void doCancel();
    void startInsert(int position);
    void moveTo(int pos);
    void applyFilter();
    void showFirstAfterFilter();

    // ---- notifications ----
    void notifyRows();
    void notifyRecord();
    void notifyState();
};

// ---------------------------------------------------------------- opening

void Table::Impl::connect()
{
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile())
        throw DatabaseError(QStringLiteral("Cannot open '%1': the file does not exist").arg(fileName));

    static QAtomicInteger<quint64> connections;
    connectionName = QStringLiteral("data.Table.%1").arg(++connections);
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // mode=rw: the engine opens an existing file and never creates one.
    database.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                             + QStringLiteral("?mode=rw"));
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000"));
    if (!database.open()) {
        const QString reason = database.lastError().text();
        disconnect();
        throw DatabaseError(QStringLiteral("Cannot open '%1': %2").arg(fileName, reason));
    }
    const QVariant handle = database.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
        db = *static_cast<sqlite3* const*>(handle.constData());
    if (!db) {
        disconnect();
        throw DatabaseError(QStringLiteral("Cannot open '%1': no SQLite connection").arg(fileName));
    }
}

void Table::Impl::disconnect()
{
    selectRow.reset();
    forgetCachedValues();
    db = nullptr;
    if (connectionName.isEmpty())
        return;
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
    connectionName.clear();
}

void Table::Impl::checkSchema()
{
    SqliteConnection::checkColumns(db, tableName, fields);
}

void Table::Impl::loadRows()
{
    ids.clear();
    names.clear();
    const QString columns = filterField < 0 ? idColumn()
                                            : idColumn() + u',' + quoted(filterFieldName);
    SqliteStatement select(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(columns, quoted(tableName), idColumn()));
    while (select.step()) {
        ids.push_back(select.id(0));
        if (filterField >= 0) {
            const char* text = select.text(1);
            names.append(text ? text : "", select.bytes(1));
        }
    }
}

QString Table::Impl::storedColumns() const
{
    QStringList columns;
    for (const FieldDef& f : fields)
        if (f.isStored())
            columns << quoted(f.name);
    return columns.join(u',');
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
        if (!selectRow)
            selectRow = std::make_unique<SqliteStatement>(
                db, QStringLiteral("SELECT %1 FROM %2 WHERE %3=?1")
                        .arg(storedColumns(), quoted(tableName), idColumn()));
        selectRow->reset();
        selectRow->bindId(1, id);
        if (selectRow->step()) {
            int column = 0;
            for (int f = 0; f < fields.size(); ++f)
                if (fields[f].isStored())
                    values[f] = selectRow->value(column++, fields[f].kind);
        }
        selectRow->reset();
    } catch (const DatabaseError& e) {
        // The row reads as empty until it is read again, so that no control
        // goes on showing the values of the row before it.
        selectRow.reset();
        values = QList<QVariant>(fields.size());
        loadedId = unreadableId = id;
        throw failure(QStringLiteral("Cannot read"), e);
    }
    loadedId = id;
    unreadableId = -1;
    runCalc();
}

Table::Impl::Block& Table::Impl::blockFor(int field)
{
    for (Block& block : blocks)
        if (block.field == field)
            return block;
    Block& block = blocks.emplace_back();
    block.field = field;
    block.text = fields[field].kind == FieldKind::String;
    return block;
}

const QVariant& Table::Impl::blockValue(int field)
{
    Block& block = blockFor(field);
    const auto offset = size_t(cur - block.start);
    if (cur < block.start || offset >= size_t(block.size)) {
        fillBlock(block);
        return readBlock(block, 0);
    }
    return readBlock(block, offset);
}

// Reads the block's column for the visible rows from the current one on, in
// one select in id order; a row the select does not return reads as
// empty.
void Table::Impl::fillBlock(Block& block)
{
    const qint64 firstId = currentId();
    int end = cur;
    while (end < count() && end - cur < blockRows && ids[size_t(rowAt(end))] - firstId < blockIdSpan)
        ++end;
    block.start = cur;
    block.size = 0;
    block.utf8.clear();
    block.utf8End.clear();
    block.null.clear();
    block.values.clear();
    try {
        if (!block.select)
            block.select = std::make_unique<SqliteStatement>(
                db, QStringLiteral("SELECT %1,%2 FROM %3 WHERE %1>=?1 ORDER BY %1")
                        .arg(idColumn(), quoted(fields[block.field].name), quoted(tableName)));
        SqliteStatement& select = *block.select;
        select.reset();
        select.bindId(1, firstId);
        // The select returns every id from the first on, the visible rows among
        // them; it is stepped only until the block is full.
        int pos = cur;
        while (pos < end && select.step()) {
            const qint64 id = select.id(0);
            for (; pos < end && ids[size_t(rowAt(pos))] < id; ++pos)
                appendToBlock(block, nullptr);
            if (pos < end && ids[size_t(rowAt(pos))] == id) {
                appendToBlock(block, &select);
                ++pos;
            }
        }
        for (; pos < end; ++pos)
            appendToBlock(block, nullptr);
        select.reset();
    } catch (const DatabaseError& e) {
        block.size = 0;
        block.select.reset();
        throw failure(QStringLiteral("Cannot read"), e);
    }
}

// Appends the select's current value to the block, or an empty one.
void Table::Impl::appendToBlock(Block& block, const SqliteStatement* select)
{
    ++block.size;
    if (!block.text) {
        block.values.push_back(select ? select->value(1, fields[block.field].kind) : QVariant());
        return;
    }
    // The engine gives no text for NULL (nor when out of memory, told apart then).
    const char* utf8 = select ? select->text(1) : nullptr;
    if (utf8)
        block.utf8.append(utf8, size_t(select->bytes(1))); // text before bytes, as the engine asks
    else if (select && !select->isNull(1))
        throw DatabaseError(QStringLiteral("out of memory"));
    block.utf8End.push_back(std::uint32_t(block.utf8.size()));
    block.null.push_back(utf8 == nullptr);
}

const QVariant& Table::Impl::readBlock(const Block& block, size_t offset)
{
    if (!block.text)
        return block.values[offset];
    if (block.null[offset])
        return noValue;
    const std::uint32_t begin = offset == 0 ? 0 : block.utf8End[offset - 1];
    if (blockText.metaType() != QMetaType::fromType<QString>())
        blockText = QString();
    assignUtf8(*static_cast<QString*>(blockText.data()), block.utf8.data() + begin,
               qsizetype(block.utf8End[offset] - begin));
    return blockText;
}

const QVariant& Table::Impl::filterText()
{
    const qint64 id = currentId();
    if (filterValueId != id) {
        const QString text = names.text(rowAt(cur));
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
        return blockValue(field);
    loadRow();
    return values[field];
}

void Table::Impl::forgetCachedValues()
{
    blocks.clear();
    blockText.clear();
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
    if (sameValue(value(field), newValue))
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

// ---------------------------------------------------------------- writing

template <typename Work> void Table::Impl::inTransaction(const QString& action, Work work)
{
    try {
        SqliteStatement::exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        try {
            work();
            SqliteStatement::exec(db, QStringLiteral("COMMIT"));
        } catch (...) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const DatabaseError& e) {
        throw failure(action, e);
    }
}

qint64 Table::Impl::insertRow()
{
    QStringList columns, parameters;
    QList<int> bound;
    for (int f = 0; f < fields.size(); ++f) {
        if (!fields[f].isStored() || f == idField)
            continue;
        columns << quoted(fields[f].name);
        parameters << QStringLiteral("?%1").arg(bound.size() + 1);
        bound << f;
    }
    qint64 id = -1;
    inTransaction(QStringLiteral("Cannot save to"), [&] {
        SqliteStatement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quoted(tableName), columns.join(u','), parameters.join(u',')));
        for (int i = 0; i < bound.size(); ++i)
            insert.bind(i + 1, values[bound[i]], fields[bound[i]].kind);
        insert.run();
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

void Table::Impl::updateRow()
{
    QStringList assignments;
    QList<int> bound;
    for (int f = 0; f < fields.size(); ++f) {
        if (!changed[size_t(f)])
            continue;
        assignments << QStringLiteral("%1=?%2").arg(quoted(fields[f].name)).arg(bound.size() + 1);
        bound << f;
    }
    if (bound.isEmpty())
        return;
    inTransaction(QStringLiteral("Cannot save to"), [&] {
        SqliteStatement update(db, QStringLiteral("UPDATE %1 SET %2 WHERE %3=?%4")
                                       .arg(quoted(tableName), assignments.join(u','), idColumn())
                                       .arg(bound.size() + 1));
        for (int i = 0; i < bound.size(); ++i)
            update.bind(i + 1, values[bound[i]], fields[bound[i]].kind);
        update.bindId(int(bound.size()) + 1, loadedId);
        runOnOneRow(update);
    });
}

// An UPDATE or DELETE by id must change exactly the row it names: none means
// another program deleted the row (or changed its id) since it was read, and
// the work is rolled back with the row still pending.
void Table::Impl::runOnOneRow(SqliteStatement& statement)
{
    statement.run();
    if (sqlite3_changes64(db) != 1)
        throw DatabaseError(QStringLiteral("the row was changed or deleted by another program"));
}

void Table::Impl::deleteRow(qint64 id)
{
    inTransaction(QStringLiteral("Cannot delete from"), [&] {
        SqliteStatement remove(db, QStringLiteral("DELETE FROM %1 WHERE %2=?1")
                                       .arg(quoted(tableName), idColumn()));
        remove.bindId(1, id);
        runOnOneRow(remove);
    });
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
        const qint64 id = insertRow();
        ids.push_back(id);
        const int row = int(ids.size()) - 1;
        if (filterField >= 0)
            names.append(values[filterField].toString());
        // A new row has the highest id: it joins the end of the list, and of
        // the filtered view when it matches the filter.
        const bool shown = !viewFiltered || (appliedRule && names.matches(row, appliedRule->folded, appliedRule->prefix));
        if (viewFiltered && shown)
            visible.push_back(row);
        if (idField >= 0)
            values[idField] = id;
        cur = shown ? count() - 1 : std::min(std::max(returnPos, 0), count() - 1);
        loadedId = shown ? id : -1;
    } else {
        updateRow();
        if (filterField >= 0 && changed[size_t(filterField)])
            names.replace(rowAt(cur), values[filterField].toString());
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

void Table::Impl::applyFilter()
{
    const std::optional<FilterRule> wanted = filtered ? rule : std::nullopt;
    if (!wanted) {
        viewFiltered = false;
        visible = {};
        appliedRule.reset();
        return;
    }
    if (viewFiltered && appliedRule == wanted)
        return;
    // A longer prefix only narrows what the shorter one kept.
    const bool narrows = viewFiltered && appliedRule && appliedRule->prefix && wanted->prefix
        && wanted->folded.startsWith(appliedRule->folded);
    visible = names.match(wanted->folded, wanted->prefix, narrows ? &visible : nullptr);
    viewFiltered = true;
    appliedRule = wanted;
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
    : QObject(parent), m(std::make_unique<Impl>(*this))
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
}

Table::~Table()
{
    m->disconnect();
}

void Table::open()
{
    if (isOpen())
        return;
    m->connect();
    try {
        m->checkSchema();
        // Write-ahead log: a reader beside the program (the daily backup, the
        // export) keeps its snapshot without holding a post back.
        SqliteStatement::exec(m->db, QStringLiteral("PRAGMA journal_mode=WAL"));
        makeCommitsDurable(m->db);
        m->loadRows();
    } catch (const DatabaseError& e) {
        m->disconnect();
        m->ids.clear();
        m->names.clear();
        throw m->failure(QStringLiteral("Cannot open"), e);
    }
    m->viewFiltered = false;
    m->appliedRule.reset();
    m->applyFilter();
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
    m->ids = {};
    m->names.clear();
    m->visible = {};
    m->viewFiltered = false;
    m->state = State::Inactive;
    m->cur = -1;
    m->eof = m->bof = true;
    m->loadedId = -1;
    m->notifyRows();
    m->notifyState();
}

bool Table::isOpen() const { return m->state != State::Inactive; }
const QList<FieldDef>& Table::fields() const { return m->fields; }
const FieldDef& Table::field(const QString& name) const { return m->fields[m->indexOf(name)]; }
QString Table::fileName() const { return m->fileName; }
Table::State Table::state() const { return m->state; }
bool Table::isEditing() const { return m->editing(); }
bool Table::modified() const { return m->modified; }
void Table::setCalcFields(std::function<void(Table&)> callback) { m->calc = std::move(callback); }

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

bool Table::eof() const { return m->eof || m->count() == 0; }
bool Table::bof() const { return m->bof || m->count() == 0; }
int Table::recordCount() const { return m->count(); }

int Table::recNo() const
{
    if (m->state == State::Insert)
        return -1;
    return m->cur + 1;
}

bool Table::isEmpty() const { return m->count() == 0 && m->state != State::Insert; }

int Table::viewRowCount() const { return m->count() + (m->state == State::Insert ? 1 : 0); }

int Table::viewCurrentRow() const { return m->state == State::Insert ? m->insertPos : m->cur; }

QString Table::viewFilterFieldText(int viewRow) const
{
    if (m->filterField < 0 || viewRow < 0 || viewRow >= viewRowCount())
        return {};
    const bool pending = m->state == State::Insert ? viewRow == m->insertPos
                                                    : m->state == State::Edit && viewRow == m->cur;
    if (pending)
        return m->values[m->filterField].toString();
    if (m->state == State::Insert && viewRow > m->insertPos)
        --viewRow;
    return m->names.text(m->rowAt(viewRow));
}

// ---- editing

void Table::append() { m->startInsert(-1); }

void Table::insert() { m->startInsert(std::max(m->cur, 0)); }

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
    // makeCommitsDurable: by the time it returns it is on disk already.
    m->requireOpen();
}

void Table::cancel() { m->doCancel(); }

void Table::remove()
{
    m->requireOpen();
    if (m->state == State::Insert) {
        m->doCancel();
        return;
    }
    if (m->count() == 0)
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    const int row = m->rowAt(m->cur);
    m->deleteRow(m->ids[size_t(row)]);
    m->ids.erase(m->ids.begin() + row);
    if (m->filterField >= 0)
        m->names.remove(row);
    if (m->viewFiltered) {
        m->visible.erase(m->visible.begin() + m->cur);
        for (auto it = m->visible.begin() + m->cur; it != m->visible.end(); ++it)
            --*it;
    }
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

bool Table::isNull(const QString& field) const { return !m->value(m->indexOf(field)).isValid(); }

QString Table::asString(const QString& field) const
{
    const int f = m->indexOf(field);
    const QVariant& v = m->value(f);
    if (!v.isValid())
        return {};
    switch (m->fields[f].kind) {
    case FieldKind::Currency:
    case FieldKind::Calculated:
        return LocaleFormats::plainAmount(v.toDouble());
    case FieldKind::Float:
        return LocaleFormats::generalNumber(v.toDouble());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date:
        return LocaleFormats::shortDate(v.toDate());
    case FieldKind::Blob:
        return QString::fromUtf8(v.toByteArray());
    case FieldKind::AutoInc:
    case FieldKind::String:
    case FieldKind::Memo:
        break;
    }
    return v.toString();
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

bool Table::asBoolean(const QString& field) const { return m->value(m->indexOf(field)).toBool(); }

QByteArray Table::asBlob(const QString& field) const
{
    const int f = m->indexOf(field);
    const QVariant v = m->value(f);
    return m->fields[f].kind == FieldKind::Blob ? v.toByteArray() : asString(field).toUtf8();
}

qint64 Table::blobSize(const QString& field) const { return asBlob(field).size(); }

void Table::setAsString(const QString& field, const QString& text)
{
    const int f = m->indexOf(field);
    const FieldDef& def = m->fields[f];
    if (text.isEmpty()) {
        setNull(field);
        return;
    }
    switch (def.kind) {
    case FieldKind::String:
        m->setValue(f, cutToSize(text, def.size));
        return;
    case FieldKind::Memo:
    case FieldKind::AutoInc:
        m->setValue(f, text);
        return;
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Calculated: {
        if (text.trimmed().isEmpty()) {
            setNull(field);
            return;
        }
        const std::optional<double> number = LocaleFormats::parseNumber(text);
        if (!number)
            throw DatabaseError(
                QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, def.name));
        m->setValue(f, *number);
        return;
    }
    case FieldKind::Boolean: {
        const QString word = text.trimmed().toLower();
        if (word != u"true" && word != u"false")
            throw DatabaseError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(text, def.name));
        m->setValue(f, word == u"true");
        return;
    }
    case FieldKind::Date:
        m->setValue(f, LocaleFormats::parseShortDate(text, QDate::currentDate()));
        return;
    case FieldKind::Blob:
        m->setValue(f, text.toUtf8());
        return;
    }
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

void Table::setNull(const QString& field) { m->setValue(m->indexOf(field), QVariant()); }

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

void Table::clearBlob(const QString& field) { setNull(field); }

void Table::setAutoEdit(bool on) { m->autoEdit = on; }
bool Table::autoEdit() const { return m->autoEdit; }

// ---- filter

void Table::setFilter(const QString& expression)
{
    m->requireOpen();
    std::optional<FilterRule> rule = parseFilter(expression, m->filterFieldName);
    if (rule && m->filterField < 0)
        throw DatabaseError(QStringLiteral("Invalid filter expression: %1").arg(expression));
    m->settle();
    m->filterExpression = expression;
    m->rule = std::move(rule);
    m->applyFilter();
    m->showFirstAfterFilter();
}

QString Table::filter() const { return m->filterExpression; }

void Table::setFiltered(bool on)
{
    m->requireOpen();
    m->settle();
    m->filtered = on;
    m->applyFilter();
    m->showFirstAfterFilter();
}

bool Table::filtered() const { return m->filtered; }

// ---- bound controls

void Table::disableControls() { ++m->disabled; }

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

bool Table::controlsDisabled() const { return m->disabled > 0; }

void Table::addLink(DataLink* link)
{
    if (!m->links.contains(link))
        m->links.append(link);
}

void Table::removeLink(DataLink* link) { m->links.removeAll(link); }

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
