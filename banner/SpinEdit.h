#pragma once

#include <QAbstractSpinBox>

// A whole-number box without minimum or maximum. The arrows and the Up and
// Down keys change it by 1; digits, signs and the decimal separator can be
// typed; Enter is refused. Text that is not a whole number reads as 0.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    // What the box holds now; text that is not a whole number reads as 0.
    int value() const;
    void setValue(int value);
    // Puts "0" in place of text that is not a whole number, as leaving the
    // box does; the dialog does it too before it takes the values.
    void resetInvalidText();

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    void valueEdited(int value);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
