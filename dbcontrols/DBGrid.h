#pragma once

#include "FieldLink.h"

#include <QTableView>

namespace dbcontrols {

class GridCellDelegate;
class RowMarkHeader;
class TableGridModel;

// A grid of a table's rows with one column, bound like the other controls.
// Selecting a row makes it current. The cell is edited in place by typing or
// F2 (typing into an empty grid first inserts the row to type into); Insert
// inserts a row before the current one; Down on the last row appends one,
// ending an open cell edit first as Return does; Up on an unchanged new last
// row cancels it; Ctrl+Delete on a row asks "Delete record?" and deletes it
// on OK; Escape drops the cell edit, or else cancels the row's changes. An
// open cell editor closes when the row is posted or cancelled. While the
// table's list is still being read, the view reaching the last row read
// (Down, scrolling) takes in the whole list and keeps its place.
class DBGrid : public QTableView, private BoundControl {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void bind(data::Table* table, const QString& fieldName, const QString& title);
    const FieldLink& link() const;
    void reset() override;

signals:
    // A key was released while the grid had the focus.
    void keyUp(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QWidget* widget() override;
    void showStored() override;
    void writePending() override;
    void leaveEditing() override;

    bool handleRowKey(const QKeyEvent* event);
    bool endsCellEdit(const QKeyEvent* event);
    bool isOnLastRow() const;
    bool isUnchangedNewRow() const;
    void confirmDelete();
    void moveToViewRow(int viewRow);
    void followCurrentRow();
    void rowsReset();

    FieldLink m_link;
    TableGridModel* m_model = nullptr;
    GridCellDelegate* m_delegate = nullptr;
    RowMarkHeader* m_rowHeader = nullptr;
    bool m_following = false;
};

} // namespace dbcontrols
