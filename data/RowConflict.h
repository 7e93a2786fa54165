#pragma once

#include "DatabaseError.h"

#include <QString>
#include <QStringList>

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

    // `rowName`: the row as the list shows it (empty: none).
    static RowConflict changedWhileEdited(const QString& rowName, QStringList fields);
    static RowConflict deletedWhileEdited(const QString& rowName);
    static RowConflict changedBeforeDelete(const QString& rowName, QStringList fields);

    Kind kind() const { return m_kind; }
    const QStringList& fields() const { return m_fields; }

private:
    RowConflict(Kind kind, QStringList fields, const QString& message);

    Kind m_kind;
    QStringList m_fields;
};

} // namespace data
