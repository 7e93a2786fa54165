#pragma once

class QKeyEvent;

namespace dbcontrols::TextKeys {

// A key that changes the text of an edit: a printable character, Backspace,
// Delete, Ctrl+V, Ctrl+X or Shift+Insert.
bool changesText(const QKeyEvent* event);

// The key types a character (as opposed to deleting, pasting or cutting).
bool typesCharacter(const QKeyEvent* event);

} // namespace dbcontrols::TextKeys
