#pragma once

#include <QHeaderView>
#include <QStringList>

namespace dbcontrols {

// The grid's row header, which marks the current row (a browsed, edited or
// new row each with its own mark). A moved mark repaints its two rows. Its
// width fits the widest mark once and for all: measured from the rows
// instead, as a plain header is, it would be measured again on every move of
// the mark, and could narrow or widen (and so shift the whole grid) as the
// mark left the rows it measures.
class RowMarkHeader final : public QHeaderView {
public:
    RowMarkHeader(QStringList marks, QWidget* parent);

    QSize sizeHint() const override;
    // Repaints the mark of one row (when it came, went or changed).
    void repaintRow(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    const QStringList m_marks;
    mutable QSize m_hint;
};

} // namespace dbcontrols
