#pragma once

#include "FieldLink.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QShowEvent>
#include <QWidget>

namespace dbcontrols {

// A widget bound to a column through its link: Escape puts the stored value
// back, a key the column refuses (or a row that cannot be edited) does not
// reach a text the user can edit, and losing the focus writes what was typed.
// A control adds how it shows and writes the column (BoundControl).
template <typename Widget> class BoundWidget : public Widget, protected BoundControl {
public:
    explicit BoundWidget(QWidget* parent) : Widget(parent), m_link(*this) {}

    void bind(data::Table* table, const QString& fieldName) { m_link.bind(table, fieldName); }
    const FieldLink& link() const { return m_link; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (m_link.restoreOnEscape(event))
            return;
        if constexpr (requires(const Widget& w) { w.isReadOnly(); }) {
            if (!this->isReadOnly() && !m_link.acceptKey(event)) {
                event->accept();
                return;
            }
        }
        Widget::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        Widget::focusOutEvent(event);
        m_link.commitOnFocusLoss(event);
    }
    void showEvent(QShowEvent* event) override
    {
        Widget::showEvent(event);
        m_link.catchUpWhenShown();
    }
    QWidget* widget() override { return this; }

    FieldLink m_link;
};

} // namespace dbcontrols
