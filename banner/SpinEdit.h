#pragma once

#include <QAbstractSpinBox>

// A whole-number box without minimum or maximum. The arrows and the Up and
// Down keys change it by 1; digits, signs and the decimal separator can be
// typed; Enter is refused. Text that is not a whole number reads as 0.
class SpinEdit : public QAbstractSpinBox
{
    Q_OBJECT

public:
    explicit SpinEdit(QWidget *parent = nullptr);

    // What the box holds now, without touching its text.
    int currentValue() const;
    // Reading the box: text that is not a whole number is reset to "0".
    int value();
    void setValue(int value);

    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    void valueEdited(int value);

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
