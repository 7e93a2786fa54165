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
    table.setFilter(expression(field, typed));
    table.setFiltered(true);
    if (typed.isEmpty())
        table.setFiltered(false);
}

} // namespace data::PrefixSearch
