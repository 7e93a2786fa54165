#pragma once

#include "BoundWidget.h"

#include <QLabel>

namespace dbcontrols {

// A label showing a column of the current row.
class DBText : public BoundWidget<QLabel> {
    Q_OBJECT
public:
    explicit DBText(QWidget* parent = nullptr);

private:
    void showStored() override;
    void writePending() override {}
};

} // namespace dbcontrols
