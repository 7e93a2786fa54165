/*
 * Shows a column as multi-line text and writes it back, with m_showing telling the control's own
 * updates from typing.
 */
#include "DBMemo.h"

namespace dbcontrols {

DBMemo::DBMemo(QWidget* parent) : BoundWidget(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_showing)
            m_link.markModified();
    });
}

void DBMemo::showStored()
{
    const QString value = m_link.hasRow() ? m_link.table()->asString(m_link.field().name) : QString();
    if (value == toPlainText())
        return; // keeps the cursor and the selection
    // setPlainText emits textChanged, which would otherwise mark the column modified just by
    // showing it.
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
