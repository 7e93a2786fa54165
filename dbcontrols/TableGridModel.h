#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

namespace data {
class Table;
}

namespace dbcontrols {

// The rows a grid lists: the table's visible rows (and an unsaved new row at
// its place), one column showing the table's filter column (fieldName). The vertical
// header marks the current row: "▸" browsing, "I" editing, "*" inserting.
//
// A move, an edit or a change of state tells the view of two rows at most:
// the one marked before and the current one, so that its cost does not grow
// with the rows of the table. A change made elsewhere tells the view of each
// row that came, went or changed. Only a change of the list here (a filter,
// a row inserted or deleted) resets the view.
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
    // While the table's list is read beside it, the rows end with those read
    // so far: a view reaching their end takes in the whole list (an error in
    // the error box). The last rows, read first, end where the stored ones do.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // True while the rows a view asked for come in: the rows it showed stay
    // where they were, so it need not move to the current row.
    bool fetchingMore() const { return m_fetchingMore; }

    // Every mark the vertical header can show.
    static QStringList rowMarks();

signals:
    // The mark of `row` changed (it came, went, or shows another state). Qt's
    // own headerDataChanged would make the view lay out every visible row
    // again and repaint them all on each move: the header repaints the row.
    void rowMarkChanged(int row);

private:
    bool isOpen() const;
    int currentRow() const;
    QString rowIndicator() const;
    void resetRows();
    void followCurrentRow();
    void tellRowChanged(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted();
    void rowAboutToBeRemoved(int row);
    void rowRemoved();

    QPointer<data::Table> m_table;
    QString m_fieldName;
    QString m_title;
    int m_markedRow = -1; // the row the view last showed as current
    int m_changingRow = -1; // the row coming or going
    bool m_fetchingMore = false;
};

} // namespace dbcontrols
