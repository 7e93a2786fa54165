/*
 * Derives column lists and the COPY query from a table's field list. stored() sets which columns
 * count and their order, and the other functions must agree with it, since values are matched to
 * columns by position.
 */
#include "ServerColumns.h"

#include "PgTable.h"

namespace customer::ServerColumns {

using data::FieldDef;

QList<FieldDef> stored(const QList<FieldDef>& fields)
{
    QList<FieldDef> columns;
    for (const FieldDef& f : fields)
        if (f.isStored())
            columns << f;
    return columns;
}

QStringList fileNames(const QList<FieldDef>& fields)
{
    QStringList names;
    for (const FieldDef& f : stored(fields))
        names << f.name;
    return names;
}

QStringList serverNames(const QList<FieldDef>& fields)
{
    const QStringList all = data::PgTable::columnNames(fields);
    // A key the server adds stands first, so the tail is taken: 5 server columns for 4 stored
    // fields skip 1, equal counts skip none.
    return all.mid(all.size() - stored(fields).size());
}

QString serverKey(const QList<FieldDef>& fields)
{
    return data::PgTable::columnNames(fields).first();
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    return quoted.join(u',');
}

QString copyOut(const QString& table, const QList<FieldDef>& fields)
{
    return QStringLiteral("COPY (SELECT %1 FROM %2 ORDER BY %3) TO STDOUT")
        .arg(quotedList(serverNames(fields)), data::PgTable::serverName(table), serverKey(fields));
}

} // namespace customer::ServerColumns
