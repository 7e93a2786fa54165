/*
 * Shows a boolean column as checked, unchecked or grey, and writes a click back through the link.
 */
#include "DBCheckBox.h"

namespace dbcontrols {

DBCheckBox::DBCheckBox(QWidget* parent) : BoundWidget(parent)
{
    setTristate(true);
}

void DBCheckBox::nextCheckState()
{
    // Comes before the toggle, so a row that cannot be edited keeps its check mark.
    if (!m_link.beginEdit())
        return;
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_link.markModified();
}

void DBCheckBox::showStored()
{
    const QString& name = m_link.isBound() ? m_link.field().name : QString();
    if (!m_link.hasRow() || m_link.table()->isNull(name))
        setCheckState(Qt::PartiallyChecked);
    else
        setCheckState(m_link.table()->asBoolean(name) ? Qt::Checked : Qt::Unchecked);
}

void DBCheckBox::writePending()
{
    // Grey would be written as false, but a click never leaves the box grey.
    m_link.table()->setAsBoolean(m_link.field().name, checkState() == Qt::Checked);
}

} // namespace dbcontrols
