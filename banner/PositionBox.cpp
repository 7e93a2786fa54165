/*
 * Undoes, with the box's signals blocked, any change of item the base class makes when focus
 * leaves.
 */
#include "PositionBox.h"

#include <QSignalBlocker>

void PositionBox::focusOutEvent(QFocusEvent* event)
{
    const int chosen = currentIndex();
    const QString shown = currentText();
    const QSignalBlocker quiet(this);
    QComboBox::focusOutEvent(event);
    if (currentIndex() == chosen)
        return;
    setCurrentIndex(chosen);
    // Comes last because setCurrentIndex replaces the edit text.
    setEditText(shown);
}
