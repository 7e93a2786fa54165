/*
 * Public face of a database table: calls are handed to one TableCursor, which owns the state, the
 * rows and the record buffer, while this side turns field names into indexes and values into the
 * caller's types. Reads look up the index, take the cursor's value, which may load the current
 * row, and convert it by field kind. Typed writes convert first and then go through the cursor's
 * setValue, which enters Edit if needed, reruns calculated fields and tells the links. Field
 * access and editing need open to have succeeded first.
 */
#include "Table.h"

#include "FieldText.h"
#include "TableCursor.h"
#include "TableSource.h"

#include <QDir>
#include <QFile>

namespace data {

using Move = TableCursor::Move;

Table::Table(QString fileName, QString tableName, QList<FieldDef> fields, QString filterField, QObject* parent)
    : Table(TableSource::file(std::move(fileName)), std::move(tableName), std::move(fields), std::move(filterField),
            parent)
{
}

// The QObject base is built before the cursor, whose constructor already connects to this object's
// signals.
Table::Table(const TableSource& source, QString tableName, QList<FieldDef> fields, QString filterField, QObject* parent)
    : QObject(parent)
    , m(std::make_unique<TableCursor>(*this, source, std::move(tableName), std::move(fields), filterField))
{
}

// Defined here because the header only forward-declares TableCursor, and unique_ptr needs the
// complete type to delete it.
Table::~Table() = default;

void Table::open()
{
    m->open();
}

// A pending edit is dropped without a post and without afterCancel; call post first to keep it.
void Table::close()
{
    m->close();
}

void Table::setListReadBeside(bool on)
{
    m->setListReadBeside(on);
}

bool Table::listComplete() const
{
    return m->listComplete();
}

bool Table::listReachesEnd() const
{
    return m->listReachesEnd();
}

void Table::completeList()
{
    m->completeList();
}

bool Table::isOpen() const
{
    return m->state() != State::Inactive;
}

const TableSource& Table::source() const
{
    return m->source();
}

QString Table::notice() const
{
    return m->notice();
}
const QList<FieldDef>& Table::fields() const
{
    return m->fields().all();
}
const FieldDef& Table::field(const QString& name) const
{
    return m->fields()[m->fields().indexOf(name)];
}
QString Table::fileName() const
{
    return m->source().location();
}
Table::State Table::state() const
{
    return m->state();
}
bool Table::isEditing() const
{
    return m->editing();
}
bool Table::modified() const
{
    return m->modified();
}
void Table::setCalcFields(std::function<void(Table&)> callback)
{
    m->setCalcFields(std::move(callback));
}
void Table::setClock(std::function<QDate()> today)
{
    m->setClock(std::move(today));
}

// ---- navigation

void Table::first()
{
    m->move(Move::First);
}

// On the last row this only sets eof and keeps the row, with no afterScroll: with 3 rows, Next
// from position 2 stays at 2.
void Table::next()
{
    m->move(Move::Next);
}

void Table::prior()
{
    m->move(Move::Prior);
}

void Table::last()
{
    m->move(Move::Last);
}

// Out-of-range positions are clamped once the whole list is in: with 10 rows, 25 lands on 9 and -4
// on 0.
void Table::moveTo(int visibleIndex)
{
    m->moveTo(visibleIndex);
}

bool Table::eof() const
{
    return m->eof();
}
bool Table::bof() const
{
    return m->bof();
}
int Table::recordCount() const
{
    return m->count();
}
int Table::recNo() const
{
    return m->state() == State::Insert ? -1 : m->position() + 1;
}
bool Table::isEmpty() const
{
    return m->count() == 0 && m->state() != State::Insert;
}
int Table::viewRowCount() const
{
    return m->viewRowCount();
}
int Table::viewCurrentRow() const
{
    return m->state() == State::Insert ? m->insertPosition() : m->position();
}
// While inserting, rows below the new one are shifted by one: with the new row at 2, view row 3
// shows stored row 2.
QString Table::viewFilterFieldText(int viewRow) const
{
    return m->filterTextAt(viewRow);
}

// ---- editing

void Table::append()
{
    m->startInsert(-1);
}

void Table::insert()
{
    // A negative position means the end of the list to startInsert, so the -1 of an empty table is
    // raised to 0.
    m->startInsert(std::max(m->position(), 0));
}

void Table::edit()
{
    m->edit();
}

void Table::post()
{
    m->post();
}

void Table::flush()
{
    // Every post is its own committed transaction, synced before it returns:
    // what was posted is on disk already.
    m->requireOpen();
}

void Table::cancel()
{
    m->cancel();
}

void Table::remove()
{
    m->remove();
}

void Table::postOver()
{
    m->postOver();
}

void Table::cancelToStored()
{
    m->cancelToStored();
}

void Table::postAsNew()
{
    m->postAsNew();
}

void Table::dropGone()
{
    m->dropGone();
}

void Table::removeAnyway()
{
    m->removeAnyway();
}

// ---- fields

bool Table::isNull(const QString& field) const
{
    return !m->value(m->fields().indexOf(field)).isValid();
}

QString Table::asString(const QString& field) const
{
    const int f = m->fields().indexOf(field);
    return FieldText::toText(m->value(f), m->fields()[f].kind);
}

void Table::forEachText(const QString& field, const std::function<void(int position, QUtf8StringView text)>& visit)
{
    m->eachText(m->fields().indexOf(field), visit);
}

void Table::forEachStoredText(const QString& field, const std::function<void(qint64 id, QUtf8StringView text)>& visit)
{
    m->eachStoredText(m->fields().indexOf(field), visit);
}

QList<QVariant> Table::storedValues(qint64 id, const QStringList& fields)
{
    const QList<QVariant> stored = m->storedValues(id);
    QList<QVariant> values;
    // A row that exists has an entry for every field, even a null one, so an empty list can only
    // mean that no row has the id.
    if (stored.isEmpty())
        return values;
    for (const QString& field : fields)
        values.append(stored[m->fields().indexOf(field)]);
    return values;
}

double Table::asFloat(const QString& field) const
{
    const int f = m->fields().indexOf(field);
    return FieldText::toNumber(m->value(f), m->fields()[f].kind);
}

bool Table::asBoolean(const QString& field) const
{
    return m->value(m->fields().indexOf(field)).toBool();
}

QByteArray Table::asBlob(const QString& field) const
{
    const int f = m->fields().indexOf(field);
    return FieldText::toBytes(m->value(f), m->fields()[f].kind);
}

qint64 Table::blobSize(const QString& field) const
{
    return asBlob(field).size();
}

void Table::setAsString(const QString& field, const QString& text)
{
    const int f = m->fields().indexOf(field);
    // Conversion comes before setValue, so text that is refused leaves the row and its state
    // untouched.
    m->setValue(f, FieldText::fromText(m->fields()[f], text, m->today()));
}

void Table::setAsFloat(const QString& field, double value)
{
    const int f = m->fields().indexOf(field);
    m->setValue(f, FieldText::fromNumber(m->fields()[f], value, m->today()));
}

void Table::setAsBoolean(const QString& field, bool value)
{
    const int f = m->fields().indexOf(field);
    m->setValue(f, FieldText::fromBoolean(m->fields()[f], value, m->today()));
}

void Table::setNull(const QString& field)
{
    m->setValue(m->fields().indexOf(field), QVariant());
}

void Table::setBlob(const QString& field, const QByteArray& bytes)
{
    // Empty bytes are stored as null, so isNull holds for an emptied blob.
    m->setValue(m->fields().indexOf(field), bytes.isEmpty() ? QVariant() : QVariant(bytes));
}

void Table::loadBlobFromFile(const QString& field, const QString& path)
{
    // The index is not used: the lookup makes an unknown field throw before the file is opened.
    m->fields().indexOf(field);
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
    m->setAutoEdit(on);
}
bool Table::autoEdit() const
{
    return m->autoEdit();
}

// ---- filter

void Table::setFilter(const QString& expression)
{
    // The expression is parsed before a pending edit is settled, so a refused one leaves the edit
    // pending.
    m->setFilter(expression);
}

QString Table::filter() const
{
    return m->filter();
}

void Table::setFiltered(bool on)
{
    m->setFiltered(on);
}

bool Table::filtered() const
{
    return m->filtered();
}

// ---- bound controls

void Table::disableControls()
{
    m->links().suspend();
}

void Table::enableControls()
{
    // Goes through the cursor, unlike disableControls, because the last of the nested calls must
    // also drop cached values, refresh the links and queue changes that waited.
    m->enableControls();
}

bool Table::controlsDisabled() const
{
    return m->links().suspended();
}

void Table::addLink(DataLink* link)
{
    m->links().add(link);
}

void Table::removeLink(DataLink* link)
{
    m->links().remove(link);
}

void Table::updateRecord()
{
    m->updateRecord();
}

} // namespace data
