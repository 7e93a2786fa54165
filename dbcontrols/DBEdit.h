#pragma once

#include "BoundWidget.h"

#include <QLineEdit>

namespace dbcontrols {

// A one-line edit bound to a column. A string column limits the text to its
// size; an amount shows in the currency format unless the edit has the focus
// and can change it, and a "." typed into it is the decimal separator; a
// calculated column is read-only. With an input mask the
// text is stored as shown, separators included and blanks as spaces.
class DBEdit : public BoundWidget<QLineEdit> {
    Q_OBJECT
public:
    explicit DBEdit(QWidget* parent = nullptr);

    // Also limits a string column's text to its size and makes a
    // calculated column read-only.
    void bind(data::Table* table, const QString& fieldName);

    // The short-date mask: optional day and month digits, four required year
    // digits, the date separator between them, "_" for a blank position.
    void useShortDateMask();
    // The text as it is stored: masked text with blanks as spaces, or empty
    // when no position is filled.
    QString storableText() const;

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showStored() override;
    void writePending() override;
    void selectAllText() override;

    bool isAmount() const;
    QString displayValue() const;
};

} // namespace dbcontrols
