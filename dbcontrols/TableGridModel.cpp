#include "TableGridModel.h"

#include "ErrorBox.h"
#include "Table.h"

namespace dbcontrols {

TableGridModel::TableGridModel(data::Table* table, QString fieldName, QString title, QObject* parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_fieldName(std::move(fieldName))
    , m_title(std::move(title))
{
    connect(table, &data::Table::rowsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

bool TableGridModel::isOpen() const
{
    return m_table && m_table->isOpen();
}

int TableGridModel::rowCount(const QModelIndex& parent) const
{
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
    return isOpen() && section == m_table->viewCurrentRow() ? rowIndicator() : QString();
}

QString TableGridModel::rowIndicator() const
{
    switch (m_table->state()) {
    case data::Table::State::Insert: return QStringLiteral("*");
    case data::Table::State::Edit: return QStringLiteral("I");
    default: return QStringLiteral("\u25b8");
    }
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !isOpen() || index.row() != m_table->viewCurrentRow())
        return false;
    return support::ErrorBox::guard([&] { m_table->setAsString(m_fieldName, value.toString()); });
}

void TableGridModel::refreshRows()
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    emit dataChanged(index(0, 0), index(rows - 1, 0), {Qt::DisplayRole});
    emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

} // namespace dbcontrols
