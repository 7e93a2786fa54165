#pragma once

#include "DatabaseError.h"
#include "FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace data {

// A post or delete that met a change made elsewhere since the row was read:
// nothing was written. A post stays in Edit with what the user typed, and
// the table offers the ways on (Table::postOver, cancelToStored, postAsNew,
// dropGone, removeAnyway). The message, in Turkish, is for a place that
// cannot ask, such as a move that settles the edit.
class RowConflict : public DatabaseError {
public:
    enum class Kind {
        ChangedElsewhere, // `fields` were changed elsewhere (a post: those the user changed too)
        DeletedElsewhere, // the row is gone (only a post meets this; a delete just takes it off the list)
    };

    // A field changed elsewhere: its value as this side has it (what the
    // user typed; before a delete, what the card showed) and as it is stored
    // now, so that whoever asks can show both.
    struct ChangedField {
        QString name;
        FieldKind kind;
        QVariant mine;
        QVariant stored;
    };

    // `rowName`: the row as the list shows it (empty: none).
    static RowConflict changedWhileEdited(const QString& rowName, QList<ChangedField> changed);
    static RowConflict deletedWhileEdited(const QString& rowName);
    static RowConflict changedBeforeDelete(const QString& rowName, QList<ChangedField> changed);

    Kind kind() const { return m_kind; }
    const QStringList& fields() const { return m_fields; } // the names of changed()
    const QList<ChangedField>& changed() const { return m_changed; }

private:
    RowConflict(Kind kind, QList<ChangedField> changed, const QString& message);

    Kind m_kind;
    QList<ChangedField> m_changed;
    QStringList m_fields;
};

} // namespace data
