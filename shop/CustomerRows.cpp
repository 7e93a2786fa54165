#include "CustomerRows.h"

#include "DatabaseError.h"
#include "Messages.h"
#include "PgAddress.h"
#include "PgCopyReader.h"
#include "PgTable.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QStringList>

#include <limits>

namespace customer {

using data::DatabaseError;
using data::FieldDef;
using data::FieldKind;

namespace {

QList<FieldDef> readFields(bool withPicture)
{
    QList<FieldDef> fields;
    for (const FieldDef& field : Store::veriFields())
        if (field.isStored() && (field.kind != FieldKind::Blob || withPicture))
            fields << field;
    return fields;
}

// An amount column comes with whether it holds a number after it: text
// typed by another program into a money column of a file is not a number,
// and reading it as one would make up a value. A server's column holds
// numbers only.
QString columnList(const QList<FieldDef>& fields, bool onServer)
{
    QStringList columns;
    for (const FieldDef& field : fields) {
        const QString name = onServer ? data::PgTable::serverName(field.name) : field.name;
        columns << u'"' + name + u'"';
        if (field.isNumber())
            columns << (onServer ? QStringLiteral("1")
                                 : QStringLiteral("typeof(\"%1\") IN ('real', 'integer')").arg(field.name));
    }
    return columns.join(u',');
}

void requireUndamaged(sqlite3* veri)
{
    data::SqliteStatement check(veri, QStringLiteral("PRAGMA quick_check(1)"));
    if (check.step() && qstrcmp(check.text(0), "ok") != 0)
        throw DatabaseError(
            QStringLiteral("database disk image is malformed (%1)").arg(QString::fromUtf8(check.text(0)).simplified()));
}

} // namespace

CustomerRows::CustomerRows(const data::TableSource& veri, bool withPicture)
    : m_location(veri.onServer() ? data::PgAddress::displayName(veri.location()) : veri.location())
    , m_fields(readFields(withPicture))
{
    if (veri.onServer())
        openServer(veri);
    else
        openFile();
}

void CustomerRows::openFile()
{
    m_file.emplace(m_location, data::SqliteConnection::Mode::ReadOnly);
    try {
        data::SqliteConnection::checkColumns(m_file->handle(), Store::VeriTable, Store::veriFields());
        // One read transaction: the check and the rows see the same file.
        data::SqliteStatement::exec(m_file->handle(), QStringLiteral("BEGIN"));
        requireUndamaged(m_file->handle());
        m_select = std::make_unique<data::SqliteStatement>(
            m_file->handle(), QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"%3\"")
                                  .arg(columnList(m_fields, false), Store::VeriTable, VeriColumn::Id));
    } catch (const DatabaseError& e) {
        throw DatabaseError(
            support::Messages::cannotOpenTable(m_location, Store::readFailure(m_location, e.message())));
    }
}

// The table is checked as at start-up, whose failures name the address
// already. The server's words come on one line, as every message of the
// export does.
void CustomerRows::openServer(const data::TableSource& veri)
{
    try {
        veri.open(Store::VeriTable, data::FieldSet(Store::veriFields(), {}));
    } catch (const data::PasswordNeeded&) {
        throw; // the program asks for the password and tries again
    } catch (const DatabaseError& e) {
        throw DatabaseError(e.message().simplified());
    }
    try {
        m_server.emplace(veri.location(), veri.password());
        m_select = std::make_unique<data::PgCopyReader>(
            *m_server, QStringLiteral("COPY (SELECT %1 FROM %2 ORDER BY %3) TO STDOUT")
                           .arg(columnList(m_fields, true), data::PgTable::serverName(Store::VeriTable),
                                data::PgTable::serverName(VeriColumn::Id)));
    } catch (const DatabaseError& e) {
        throw DatabaseError(support::Messages::cannotOpenTable(m_location, e.message().simplified()));
    }
}

bool CustomerRows::next()
{
    try {
        return m_select->step();
    } catch (const DatabaseError& e) {
        throw DatabaseError(support::Messages::cannotRead(m_location, e.message()));
    }
}

qint64 CustomerRows::id() const
{
    return m_select->id(columnOf(VeriColumn::Id));
}

QByteArrayView CustomerRows::text(int column) const
{
    const char* utf8 = m_select->text(column); // text before bytes, as the engine asks
    return utf8 ? QByteArrayView(utf8, m_select->bytes(column)) : QByteArrayView();
}

std::optional<double> CustomerRows::amount(int column) const
{
    if (m_select->isNull(column))
        return std::nullopt;
    if (m_select->id(column + 1) == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return m_select->value(column, FieldKind::Currency).toDouble();
}

QByteArray CustomerRows::picture() const
{
    return m_select->value(columnOf(VeriColumn::Resim), FieldKind::Blob).toByteArray();
}

// The result column of `column`: amounts take two (the value, then whether it is a number).
int CustomerRows::columnOf(const QString& name) const
{
    int index = 0;
    for (const FieldDef& field : m_fields) {
        if (field.name == name)
            return index;
        index += field.isNumber() ? 2 : 1;
    }
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

} // namespace customer
