#pragma once

#include "BoundWidget.h"

#include <QCheckBox>

namespace dbcontrols {

// A check box bound to a boolean column: checked for true, unchecked for
// false, greyed for an empty value. A click turns a greyed or unchecked box
// checked and a checked box unchecked.
class DBCheckBox : public BoundWidget<QCheckBox> {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

protected:
    void nextCheckState() override;

private:
    void showStored() override;
    void writePending() override;
};

} // namespace dbcontrols
