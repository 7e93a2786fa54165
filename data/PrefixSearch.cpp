/*
 * Builds the prefix filter for typed text and sets it on the table, switching filtering off before
 * the expression changes or on after it.
 */
#include "PrefixSearch.h"

#include "Table.h"

namespace data::PrefixSearch {

QString expression(const QString& field, const QString& typed)
{
    QString constant = typed + u'*';
    constant.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("[%1]='%2'").arg(field, constant);
}

void apply(Table& table, const QString& field, const QString& typed)
{
    if (typed.isEmpty())
        table.setFiltered(false);
    table.setFilter(expression(field, typed));
    if (!typed.isEmpty())
        table.setFiltered(true);
}

} // namespace data::PrefixSearch
