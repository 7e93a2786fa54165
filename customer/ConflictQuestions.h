#pragma once

#include <QString>

class QWidget;

namespace data {
class RowConflict;
}

namespace customer {

// What the main window asks when a save or a delete meets a change made to
// the customer elsewhere (another counter, another program), naming the
// customer and the fields by the card's labels; a save shows, for each
// field, what the user typed and what is stored now.
namespace ConflictQuestions {

enum class SaveAnswer {
    Mine, // save the user's card: over the other's change, or as a new customer when it was deleted
    Stored, // drop the user's changes: show what is stored now, or drop the deleted card
    Back, // nothing yet: back to editing
};

SaveAnswer askSave(const data::RowConflict& conflict, const QString& customer, QWidget* parent);
// True: delete all the same.
bool askDelete(const data::RowConflict& conflict, const QString& customer, QWidget* parent);

} // namespace ConflictQuestions
} // namespace customer
