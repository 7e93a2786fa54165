/*
 * A spin box whose text is its only state: value() parses it afresh on each call, and text that is
 * no number counts as 0. Typing and stepping emit valueEdited; setValue does not.
 */
#include "SpinEdit.h"

#include "IntegerText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setValue(0);
    // textEdited fires for the user's typing but not for setText, so stepBy has to emit the signal
    // itself.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { emit valueEdited(value()); });
}

int SpinEdit::value() const
{
    return IntegerText::parse(text()).value_or(0);
}

void SpinEdit::setValue(int value)
{
    lineEdit()->setText(QString::number(value));
}

void SpinEdit::resetInvalidText()
{
    if (!IntegerText::parse(text()))
        setValue(0);
}

void SpinEdit::stepBy(int steps)
{
    // No limits: the value wraps around like the 32-bit number it is.
    setValue(static_cast<int>(static_cast<qint64>(value()) + steps));
    emit valueEdited(value());
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    const QString allowed = QStringLiteral("0123456789+-") + QLocale(QLocale::Turkish).decimalPoint();
    // Checks characters, not the number: "-" or "1,5" may stand while typing, though value() reads
    // 0.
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

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted so that Enter does not travel on to the parent widget.
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event)
{
    // Done before the base class reports the end of editing, so listeners find a readable number.
    resetInvalidText();
    QAbstractSpinBox::focusOutEvent(event);
}
