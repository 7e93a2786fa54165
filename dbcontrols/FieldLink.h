#pragma once

#include "Table.h"

#include <QPointer>
#include <QString>
#include <QVariant>

class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace dbcontrols {

// What a widget bound to a column does for its link.
class BoundControl {
public:
    virtual ~BoundControl() = default;
    virtual QWidget* widget() = 0;
    // Show the column of the current row (empty when there is no row).
    virtual void showStored() = 0;
    // Write the value the user typed into the column; throws when rejected.
    virtual void writePending() = 0;
    // Select the whole text, so that a rejected value can be typed over.
    virtual void selectAllText() {}
    // The row left editing (posted or cancelled): an editor the control
    // keeps open is closed, its text written by the post or dropped.
    virtual void leaveEditing() {}
};

// The behaviour every bound control shares: it shows the column of the
// current row and follows its changes (unless the table's controls are
// suspended); the first key that changes the text puts the row into editing;
// the typed value is written on focus loss and before every post and move;
// a rejected value keeps the focus in the control with its text selected;
// Escape puts the stored value back.
class FieldLink : public data::DataLink {
public:
    explicit FieldLink(BoundControl& control);
    ~FieldLink() override;
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void bind(data::Table* table, const QString& fieldName);
    data::Table* table() const;
    const data::FieldDef& field() const; // only while bound
    bool isBound() const;
    // The table has a current row to show (a stored row or a new one).
    bool hasRow() const;
    // The row can be changed by typing: it is being edited, or auto-edit is on.
    bool canModify() const;

    // Called before a key reaches the widget: false when the key must not
    // change the text (not a number character for a number column, or the
    // row cannot be edited). A key that changes the text enters editing.
    bool acceptKey(const QKeyEvent* event);
    // Enters editing (auto-edit); false when the row cannot be edited.
    bool beginEdit();
    // The user changed the text: it is written at the next focus loss, post or move.
    void markModified();
    bool isModified() const;

    // Escape: the stored value back into the control, the row stays in
    // editing. True when the key was Escape and a typed value was dropped.
    bool restoreOnEscape(const QKeyEvent* event);
    void restore();
    // Shows the stored value again unless the user's text is pending.
    void refresh();
    // The control lost the focus to another control: writes a pending value;
    // a rejection is shown in the error box and the focus comes back with the
    // text selected. A popup or another window taking the focus (as the
    // event tells) writes nothing. Until that box is shown, the post or move
    // that took the focus is stopped by the same rejection without a box of
    // its own.
    void commitOnFocusLoss(const QFocusEvent* event = nullptr);
    // The control came into sight: it shows the current row if a change
    // reached it while it was out of sight.
    void catchUpWhenShown();

    void recordChanged() override;
    void updateData() override;
    void stateChanged() override;

private:
    void load();
    void write();
    bool keepsPendingText() const;
    bool isOutOfSight() const;
    QVariant storedValue() const;

    BoundControl& m_control;
    QPointer<data::Table> m_table;
    QString m_fieldName;
    QVariant m_loadedValue; // what the control last showed, as storedValue() gives it
    bool m_modified = false;
    bool m_rejectionOnItsWay = false; // a focus loss's box is yet to be shown
    bool m_showWhenInSight = false; // the row changed while the control was out of sight
};

} // namespace dbcontrols
