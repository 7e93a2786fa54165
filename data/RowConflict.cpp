/*
 * Builds the exceptions for a post or delete that met a change made elsewhere, each factory
 * choosing the kind and the Turkish message for the private constructor.
 */
#include "RowConflict.h"

namespace data {

namespace {

// A row without a name becomes "bu kayıt" (this record), so that the sentence never shows empty
// quotes.
QString named(const QString& rowName)
{
    return rowName.isEmpty() ? QStringLiteral("bu kayıt") : QStringLiteral("“%1”").arg(rowName);
}

} // namespace

RowConflict::RowConflict(Kind kind, QList<ChangedField> changed, const QString& message)
    : DatabaseError(message)
    , m_kind(kind)
    , m_changed(std::move(changed))
{
    // Reads the member, because the parameter was moved from in the initializer list.
    for (const ChangedField& field : m_changed)
        m_fields << field.name;
}

RowConflict RowConflict::changedWhileEdited(const QString& rowName, QList<ChangedField> changed)
{
    return {Kind::ChangedElsewhere, std::move(changed),
            QStringLiteral("Siz düzenlerken %1 başka bir yerde de değiştirildi; değişiklikleriniz kaydedilmedi.")
                .arg(named(rowName))};
}

RowConflict RowConflict::deletedWhileEdited(const QString& rowName)
{
    return {Kind::DeletedElsewhere,
            {},
            QStringLiteral("Siz düzenlerken %1 başka bir yerde silindi; değişiklikleriniz kaydedilmedi.")
                .arg(named(rowName))};
}

RowConflict RowConflict::changedBeforeDelete(const QString& rowName, QList<ChangedField> changed)
{
    return {Kind::ChangedElsewhere, std::move(changed),
            QStringLiteral("Kart açıldıktan sonra %1 başka bir yerde değiştirildi; silinmedi.").arg(named(rowName))};
}

} // namespace data
