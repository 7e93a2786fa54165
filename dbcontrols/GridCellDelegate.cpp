/*
 * Lets the base delegate build and fill the cell editor while every key press the filter sees goes
 * first to the FieldLink, which refuses it or puts the row into editing. Text the user types then
 * marks the link modified.
 */
#include "GridCellDelegate.h"

#include "FieldLink.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace dbcontrols {

GridCellDelegate::GridCellDelegate(FieldLink& link, QObject* parent) : QStyledItemDelegate(parent), m_link(link) {}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* lineEdit = qobject_cast<QLineEdit*>(editor)) {
        if (m_link.isBound() && m_link.field().kind == data::FieldKind::String)
            lineEdit->setMaxLength(m_link.field().size);
        // textEdited fires for the user's changes but not for setText, so filling the editor in
        // setEditorData leaves the link unmodified.
        connect(lineEdit, &QLineEdit::textEdited, lineEdit, [this] { m_link.markModified(); });
    }
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Setting the same text again would lose the cursor and the selection.
    auto* lineEdit = qobject_cast<QLineEdit*>(editor);
    if (lineEdit && (lineEdit->isModified() || lineEdit->text() == index.data(Qt::EditRole).toString()))
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

bool GridCellDelegate::eventFilter(QObject* object, QEvent* event)
{
    // Returning true swallows the key: the editor never sees it.
    if (event->type() == QEvent::KeyPress && !m_link.acceptKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace dbcontrols
