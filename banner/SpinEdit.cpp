#include "SpinEdit.h"

#include "IntegerText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

SpinEdit::SpinEdit(QWidget *parent)
    : QAbstractSpinBox(parent)
{
    setValue(0);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit valueEdited(currentValue()); });
}

int SpinEdit::currentValue() const
{
    return IntegerText::parse(text()).value_or(0);
}

int SpinEdit::value()
{
    const auto parsed = IntegerText::parse(text());
    if (!parsed)
        setValue(0);
    return parsed.value_or(0);
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

void SpinEdit::stepBy(int steps)
{
    // No limits: the value wraps around like the 32-bit number it is.
    setValue(static_cast<int>(static_cast<qint64>(value()) + steps));
    emit valueEdited(currentValue());
}

QValidator::State SpinEdit::validate(QString &input, int &) const
{
    const QString allowed = QStringLiteral("0123456789+-") + QLocale(QLocale::Turkish).decimalPoint();
    for (const QChar c : input) {
        if (!allowed.contains(c))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    value();
    QAbstractSpinBox::focusOutEvent(event);
}
