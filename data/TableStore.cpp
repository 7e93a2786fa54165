#include "TableStore.h"

namespace data {

DatabaseError rowChangedElsewhere()
{
    return DatabaseError(QStringLiteral("the row was changed or deleted by another program"));
}

} // namespace data
