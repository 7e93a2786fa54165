#pragma once

#include "FieldLink.h"

#include <QCheckBox>

namespace dbcontrols {

// A check box bound to a boolean column: checked for true, unchecked for
// false, greyed for an empty value. A click turns a greyed or unchecked box
// checked and a checked box unchecked.
class DBCheckBox : public QCheckBox, private BoundControl {
    Q_OBJECT
public:
    explicit DBCheckBox(QWidget* parent = nullptr);

    void bind(data::Table* table, const QString& fieldName);
    const FieldLink& link() const;

protected:
    void nextCheckState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* widget() override;
    void showStored() override;
    void writePending() override;

    FieldLink m_link;
};

} // namespace dbcontrols
