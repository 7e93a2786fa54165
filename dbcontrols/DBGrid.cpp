#include "DBGrid.h"

#include "Dialogs.h"
#include "ErrorBox.h"
#include "GridCellDelegate.h"
#include "RowMarkHeader.h"
#include "TableGridModel.h"
#include "TextKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimer>

namespace dbcontrols {

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent)
    , m_link(*this)
    , m_delegate(new GridCellDelegate(m_link, this))
    , m_rowHeader(new RowMarkHeader(TableGridModel::rowMarks(), this))
{
    setItemDelegate(m_delegate);
    setVerticalHeader(m_rowHeader);
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked);
    setSelectionMode(SingleSelection);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setHighlightSections(false);
}

void DBGrid::bind(data::Table* table, const QString& fieldName, const QString& title)
{
    delete m_model;
    m_model = new TableGridModel(table, fieldName, title, this);
    setModel(m_model);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::rowsReset);
    connect(m_model, &TableGridModel::rowMarkChanged, m_rowHeader, &RowMarkHeader::repaintRow);
    m_link.bind(table, fieldName);
}

const FieldLink& DBGrid::link() const
{
    return m_link;
}

void DBGrid::keyPressEvent(QKeyEvent* event)
{
    if (!m_link.isBound() || (state() == EditingState && !endsCellEdit(event))) {
        QTableView::keyPressEvent(event);
        return;
    }
    support::ErrorBox::guard([&] {
        if (!handleRowKey(event))
            QTableView::keyPressEvent(event);
    });
}

void DBGrid::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    emit keyUp(event->key());
}

// Down on the last row reaches the grid from the open cell editor, which
// has no use for it: the edit is committed and closed, and the key then
// appends a row as it does without an editor.
void DBGrid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    m_link.catchUpWhenShown();
}

bool DBGrid::endsCellEdit(const QKeyEvent* event)
{
    const bool plainDown = event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QWidget* editor = indexWidget(currentIndex());
    if (!plainDown || !isOnLastRow() || !editor)
        return false;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DBGrid::handleRowKey(const QKeyEvent* event)
{
    data::Table& table = *m_link.table();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_Delete) {
        confirmDelete();
        return true;
    }
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Insert: table.insert(); return true;
    case Qt::Key_Escape: table.cancel(); return true;
    case Qt::Key_Down:
        if (!isOnLastRow())
            return false;
        if (!isUnchangedNewRow())
            table.append();
        return true;
    case Qt::Key_Up:
        if (!isOnLastRow() || !isUnchangedNewRow())
            return false;
        table.cancel();
        return true;
    default:
        // A typed character opens the cell editor, which needs a row: on an
        // empty grid, entering editing inserts one first.
        return TextKeys::typesCharacter(event) && !m_link.acceptKey(event);
    }
}

bool DBGrid::isOnLastRow() const
{
    const data::Table& table = *m_link.table();
    return table.viewCurrentRow() == table.viewRowCount() - 1;
}

bool DBGrid::isUnchangedNewRow() const
{
    const data::Table& table = *m_link.table();
    return table.state() == data::Table::State::Insert && !table.modified();
}

void DBGrid::confirmDelete()
{
    if (!m_link.hasRow())
        return; // nothing to delete, nothing to ask
    support::MessageRequest request;
    request.icon = QMessageBox::Question;
    request.caption = QStringLiteral("Confirm");
    request.text = QStringLiteral("Delete record?");
    request.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    request.defaultButton = QMessageBox::Ok;
    if (support::Dialogs::ask(request, window()) == QMessageBox::Ok)
        m_link.table()->remove();
}

// A new list of rows (a saved new row, a filter) takes away the open cell
// editor. The focus it held comes back to the grid, so that typing after the
// next "Yeni Ekle" lands in the name cell again instead of nowhere.
void DBGrid::reset()
{
    const QWidget* focused = QApplication::focusWidget();
    const bool editorHadFocus = focused && focused != this && isAncestorOf(focused);
    QTableView::reset();
    if (editorHadFocus)
        setFocus(Qt::OtherFocusReason);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous); // commits an open cell editor first
    if (m_following || !current.isValid() || !m_link.isBound())
        return;
    if (!support::ErrorBox::guard([&] { moveToViewRow(current.row()); }))
        QTimer::singleShot(0, this, &DBGrid::followCurrentRow); // the row could not be left
}

void DBGrid::moveToViewRow(int viewRow)
{
    data::Table& table = *m_link.table();
    const int currentRow = table.viewCurrentRow();
    if (viewRow == currentRow)
        return;
    // Below an unsaved new row, the grid's rows are one ahead of the stored ones.
    const bool belowNewRow = table.state() == data::Table::State::Insert && viewRow > currentRow;
    table.moveTo(belowNewRow ? viewRow - 1 : viewRow);
}

void DBGrid::followCurrentRow()
{
    if (!m_model || !m_link.isBound())
        return;
    const int row = m_link.table()->viewCurrentRow();
    const QModelIndex index = row >= 0 ? m_model->index(row, 0) : QModelIndex();
    if (currentIndex() == index)
        return;
    const QScopedValueRollback following(m_following, true);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

// A new list of rows puts the current row in sight; rows fetched below those
// shown leave the view where the user scrolled it.
void DBGrid::rowsReset()
{
    if (!m_model->fetchingMore())
        return followCurrentRow();
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    followCurrentRow();
    setAutoScroll(scrolls);
}

QWidget* DBGrid::widget()
{
    return this;
}

// The model tells the view which rows to repaint; the grid moves its
// current cell along.
void DBGrid::showStored()
{
    followCurrentRow();
}

void DBGrid::writePending()
{
    auto* editor = qobject_cast<QLineEdit*>(indexWidget(currentIndex()));
    if (!editor || !editor->isModified())
        return;
    m_link.table()->setAsString(m_link.field().name, editor->text());
    editor->setModified(false);
}

void DBGrid::leaveEditing()
{
    if (QWidget* editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

} // namespace dbcontrols
