#pragma once

#include "FieldLink.h"

#include <QPlainTextEdit>

namespace dbcontrols {

// A multi-line text bound to a memo column.
class DBMemo : public QPlainTextEdit, private BoundControl {
    Q_OBJECT
public:
    explicit DBMemo(QWidget* parent = nullptr);

    void bind(data::Table* table, const QString& fieldName);
    const FieldLink& link() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QWidget* widget() override;
    void showStored() override;
    void writePending() override;
    void selectAllText() override;

    FieldLink m_link;
    bool m_showing = false;
};

} // namespace dbcontrols
