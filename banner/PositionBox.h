#pragma once

#include <QComboBox>

// The position list: a drop-down box with an editable text field whose chosen
// item changes only when the user picks one. Leaving the box keeps the choice;
// an editable box would otherwise choose the item its text names as it loses
// the focus ("Rastgele" when no item is chosen).
class PositionBox : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
