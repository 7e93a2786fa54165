#pragma once

#include <QStyledItemDelegate>

namespace dbcontrols {

class FieldLink;

// The in-place editor of a grid cell: a line edit limited to the column's
// size whose first text-changing key puts the row into editing, like any
// bound control. Escape (the delegate's own handling) drops the cell edit.
class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridCellDelegate(FieldLink& link, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Leaves the editor alone when the user typed into it or its text is current.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    FieldLink& m_link;
};

} // namespace dbcontrols
