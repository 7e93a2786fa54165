/*
 * Two factories fix the kind of source, and open() picks the matching store from it, a new one the
 * caller owns on each call.
 */
#include "TableSource.h"

#include "PgTable.h"
#include "SqliteTable.h"

namespace data {

TableSource TableSource::file(QString path)
{
    return TableSource(false, std::move(path), {});
}

TableSource TableSource::server(QString address, QString password)
{
    return TableSource(true, std::move(address), std::move(password));
}

std::unique_ptr<TableStore> TableSource::open(const QString& tableName, const FieldSet& fields) const
{
    // Only this branch passes the password on; file() leaves it empty.
    if (m_onServer)
        return std::make_unique<PgTable>(m_location, tableName, fields, m_password);
    return std::make_unique<SqliteTable>(m_location, tableName, fields);
}

} // namespace data
