/*
 * Presents a data::Table as a one-column model and turns the table's signals into the model's own.
 * Values and the current row are read from the table on demand; what is kept here is the row last
 * marked, so that a move can tell the view which row loses its mark. Insertions and removals
 * arrive as pairs of signals, about-to and done, that must bracket the table's own change.
 */
#include "TableGridModel.h"

#include "ErrorBox.h"
#include "Table.h"
#include "WaitCursor.h"

#include <QScopedValueRollback>

namespace dbcontrols {

TableGridModel::TableGridModel(data::Table* table, QString fieldName, QString title, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_fieldName(std::move(fieldName))
    , m_title(std::move(title))
{
    connect(table, &data::Table::rowsChanged, this, &TableGridModel::resetRows);
    connect(table, &data::Table::currentChanged, this, &TableGridModel::followCurrentRow);
    connect(table, &data::Table::rowAboutToBeInserted, this, &TableGridModel::rowAboutToBeInserted);
    connect(table, &data::Table::rowInserted, this, &TableGridModel::rowInserted);
    connect(table, &data::Table::rowAboutToBeRemoved, this, &TableGridModel::rowAboutToBeRemoved);
    connect(table, &data::Table::rowRemoved, this, &TableGridModel::rowRemoved);
    connect(table, &data::Table::rowTextChanged, this, &TableGridModel::tellRowChanged);
    // The table may already be open with a current row, for which no signal will come.
    m_markedRow = currentRow();
}

bool TableGridModel::isOpen() const
{
    return m_table && m_table->isOpen();
}

int TableGridModel::currentRow() const
{
    return isOpen() ? m_table->viewCurrentRow() : -1;
}

void TableGridModel::resetRows()
{
    beginResetModel();
    endResetModel();
    m_markedRow = currentRow();
}

// The row marked before loses its mark; the current one shows its mark and
// values (the pending ones while it is edited).
void TableGridModel::followCurrentRow()
{
    // When the row is the same it is still told once, as its state or pending text may have
    // changed. Moving from 3 to 7 tells 3, then 7.
    const int current = currentRow();
    if (m_markedRow != current)
        tellRowChanged(m_markedRow);
    tellRowChanged(current);
    m_markedRow = current;
}

void TableGridModel::tellRowChanged(int row)
{
    // Takes -1 (no marked row) and rows that are gone, so callers need not check.
    if (row < 0 || row >= rowCount())
        return;
    // dataChanged covers the cell alone; the mark lives in the vertical header and needs its own
    // signal.
    emit dataChanged(index(row, 0), index(row, 0), {Qt::DisplayRole, Qt::EditRole});
    emit rowMarkChanged(row);
}

// The marked row keeps its mark while rows come and go before it.
void TableGridModel::rowAboutToBeInserted(int row)
{
    // Kept for rowInserted, which is told no row number.
    m_changingRow = row;
    beginInsertRows({}, row, row);
}

void TableGridModel::rowInserted()
{
    endInsertRows();
    // With row 4 marked, a row inserted at 2 or at 4 itself pushes the mark to 5; one inserted at
    // 5 leaves it.
    if (m_markedRow >= m_changingRow)
        ++m_markedRow;
}

void TableGridModel::rowAboutToBeRemoved(int row)
{
    m_changingRow = row;
    beginRemoveRows({}, row, row);
}

void TableGridModel::rowRemoved()
{
    endRemoveRows();
    // A removed row takes its mark along. With row 4 marked, removing row 2 moves the mark to 3.
    if (m_markedRow == m_changingRow)
        m_markedRow = -1;
    else if (m_markedRow > m_changingRow)
        --m_markedRow;
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: a flat model must answer 0 for a valid parent.
    return parent.isValid() || !isOpen() ? 0 : m_table->viewRowCount();
}

int TableGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isOpen() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_table->viewFilterFieldText(index.row());
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_title;
    // Without an open table currentRow is -1, which matches no section, so rowIndicator is not
    // reached with a null table.
    return section == currentRow() ? rowIndicator() : QString();
}

namespace {

const QString browseMark = QStringLiteral("\u25b8");
const QString editMark = QStringLiteral("I");
const QString insertMark = QStringLiteral("*");

} // namespace

QStringList TableGridModel::rowMarks()
{
    return {browseMark, editMark, insertMark};
}

QString TableGridModel::rowIndicator() const
{
    switch (m_table->state()) {
    case data::Table::State::Insert: return insertMark;
    case data::Table::State::Edit: return editMark;
    default: return browseMark;
    }
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const
{
    // The root is no cell: nothing to edit there.
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The value goes to the table's current row whatever the index says, so an index of another
    // row is refused.
    if (role != Qt::EditRole || !isOpen() || index.row() != m_table->viewCurrentRow())
        return false;
    return support::ErrorBox::guard([&] { m_table->setAsString(m_fieldName, value.toString()); });
}

bool TableGridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && isOpen() && !m_table->listReachesEnd();
}

void TableGridModel::fetchMore(const QModelIndex& parent)
{
    // The same test as the view's, so a direct call with nothing left to read does no work.
    if (!canFetchMore(parent))
        return;
    // The flag falls back however the scope is left.
    const QScopedValueRollback fetching(m_fetchingMore, true);
    const support::WaitCursor waiting;
    support::ErrorBox::guard([&] { m_table->completeList(); });
}

} // namespace dbcontrols
