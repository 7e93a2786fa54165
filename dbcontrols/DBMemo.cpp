#include "DBMemo.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace dbcontrols {

DBMemo::DBMemo(QWidget* parent) : QPlainTextEdit(parent), m_link(*this)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link.markModified();
    });
}

void DBMemo::bind(data::Table* table, const QString& fieldName)
{
    m_link.bind(table, fieldName);
}

const FieldLink& DBMemo::link() const
{
    return m_link;
}

void DBMemo::keyPressEvent(QKeyEvent* event)
{
    if (m_link.restoreOnEscape(event))
        return;
    if (!isReadOnly() && !m_link.acceptKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DBMemo::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    m_link.commitOnFocusLoss(event);
}

QWidget* DBMemo::widget()
{
    return this;
}

void DBMemo::showStored()
{
    const QString value = m_link.hasRow() ? m_link.table()->asString(m_link.field().name) : QString();
    if (value == toPlainText())
        return; // keeps the cursor and the selection
    m_showing = true;
    setPlainText(value);
    m_showing = false;
}

void DBMemo::writePending()
{
    m_link.table()->setAsString(m_link.field().name, toPlainText());
}

void DBMemo::selectAllText()
{
    selectAll();
}

} // namespace dbcontrols
