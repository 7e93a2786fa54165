#include "DBCheckBox.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace dbcontrols {

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), m_link(*this)
{
    setTristate(true);
}

void DBCheckBox::bind(data::Table* table, const QString& fieldName)
{
    m_link.bind(table, fieldName);
}

const FieldLink& DBCheckBox::link() const
{
    return m_link;
}

void DBCheckBox::nextCheckState()
{
    if (!m_link.beginEdit())
        return;
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    m_link.markModified();
}

void DBCheckBox::keyPressEvent(QKeyEvent* event)
{
    if (m_link.restoreOnEscape(event))
        return;
    QCheckBox::keyPressEvent(event);
}

void DBCheckBox::focusOutEvent(QFocusEvent* event)
{
    QCheckBox::focusOutEvent(event);
    m_link.commitOnFocusLoss(event);
}

QWidget* DBCheckBox::widget()
{
    return this;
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
    m_link.table()->setAsBoolean(m_link.field().name, checkState() == Qt::Checked);
}

} // namespace dbcontrols
