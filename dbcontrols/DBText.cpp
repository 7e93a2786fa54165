#include "DBText.h"

namespace dbcontrols {

DBText::DBText(QWidget* parent) : QLabel(parent), m_link(*this) {}

void DBText::bind(data::Table* table, const QString& fieldName)
{
    m_link.bind(table, fieldName);
}

QWidget* DBText::widget()
{
    return this;
}

void DBText::showStored()
{
    setText(m_link.hasRow() ? m_link.table()->asString(m_link.field().name) : QString());
}

} // namespace dbcontrols
