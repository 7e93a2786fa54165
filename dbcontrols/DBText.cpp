/*
 * Shows the current row's column as label text, blank without a row.
 */
#include "DBText.h"

namespace dbcontrols {

DBText::DBText(QWidget* parent) : BoundWidget(parent) {}

void DBText::showStored()
{
    setText(m_link.hasRow() ? m_link.table()->asString(m_link.field().name) : QString());
}

} // namespace dbcontrols
