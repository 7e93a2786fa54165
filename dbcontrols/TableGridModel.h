#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace data {
class Table;
}

namespace dbcontrols {

// The rows a grid lists: the table's visible rows (and an unsaved new row at
// its place), one column showing the table's filter column (fieldName). The vertical
// header marks the current row: "▸" browsing, "I" editing, "*" inserting.
class TableGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TableGridModel(data::Table* table, QString fieldName, QString title, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes into the current row; a rejected value is shown in the error box.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The current row's values or the table's state changed.
    void refreshRows();

private:
    bool isOpen() const;
    QString rowIndicator() const;

    QPointer<data::Table> m_table;
    QString m_fieldName;
    QString m_title;
};

} // namespace dbcontrols
