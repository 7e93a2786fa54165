#include "CustomerRows.h"

#include "DatabaseError.h"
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

// An amount column comes with its storage class after it: text typed by
// another program into a money column is not a number, and reading it as
// one would make up a value.
QString selectAll(const QList<FieldDef>& fields)
{
    QStringList columns;
    for (const FieldDef& field : fields) {
        columns << u'"' + field.name + u'"';
        if (field.isNumber())
            columns << QStringLiteral("typeof(\"%1\") IN ('real', 'integer')").arg(field.name);
    }
    return QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY \"%3\"")
        .arg(columns.join(u','), Store::VeriTable, VeriColumn::Id);
}

void requireUndamaged(sqlite3* veri)
{
    data::SqliteStatement check(veri, QStringLiteral("PRAGMA quick_check(1)"));
    if (check.step() && qstrcmp(check.text(0), "ok") != 0)
        throw DatabaseError(
            QStringLiteral("database disk image is malformed (%1)").arg(QString::fromUtf8(check.text(0)).simplified()));
}

} // namespace

CustomerRows::CustomerRows(const QString& veriPath, bool withPicture)
    : m_veriPath(veriPath)
    , m_fields(readFields(withPicture))
    , m_veri(veriPath, data::SqliteConnection::Mode::ReadOnly)
{
    try {
        data::SqliteConnection::checkColumns(m_veri.handle(), Store::VeriTable, Store::veriFields());
        // One read transaction: the check and the rows see the same file.
        data::SqliteStatement::exec(m_veri.handle(), QStringLiteral("BEGIN"));
        requireUndamaged(m_veri.handle());
        m_select.emplace(m_veri.handle(), selectAll(m_fields));
    } catch (const DatabaseError& e) {
        throw DatabaseError(
            QStringLiteral("Cannot open '%1': %2").arg(veriPath, Store::readFailure(veriPath, e.message())));
    }
}

bool CustomerRows::next()
{
    try {
        return m_select->step();
    } catch (const DatabaseError& e) {
        throw DatabaseError(QStringLiteral("Cannot read '%1': %2").arg(m_veriPath, e.message()));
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
