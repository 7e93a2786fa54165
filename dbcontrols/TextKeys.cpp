/*
 * Sorts key events into those that change an edit's text and those that do not, by key code where
 * the event's text cannot tell.
 */
#include "TextKeys.h"

#include <QKeyEvent>

namespace dbcontrols::TextKeys {

namespace {

bool isPasteOrCut(const QKeyEvent* event)
{
    // The keypad flag only says where the key sits, so it is masked out before comparing.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier)
        return event->key() == Qt::Key_V || event->key() == Qt::Key_X;
    return modifiers == Qt::ShiftModifier && event->key() == Qt::Key_Insert;
}

} // namespace

bool typesCharacter(const QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier)
        return false; // Ctrl+letter is a command, not a character
    const QString text = event->text();
    // Enter, Tab and Escape can carry control characters as text; isPrint rules them out.
    return !text.isEmpty() && text.front().isPrint();
}

bool changesText(const QKeyEvent* event)
{
    // Tested by key, since neither yields a printable character.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return isPasteOrCut(event) || typesCharacter(event);
}

} // namespace dbcontrols::TextKeys
