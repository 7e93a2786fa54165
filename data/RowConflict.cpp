#include "RowConflict.h"

namespace data {

namespace {

QString named(const QString& rowName)
{
    return rowName.isEmpty() ? QStringLiteral("bu kayıt") : QStringLiteral("“%1”").arg(rowName);
}

} // namespace

RowConflict::RowConflict(Kind kind, QStringList fields, const QString& message)
    : DatabaseError(message)
    , m_kind(kind)
    , m_fields(std::move(fields))
{
}

RowConflict RowConflict::changedWhileEdited(const QString& rowName, QStringList fields)
{
    return {Kind::ChangedElsewhere, std::move(fields),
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

RowConflict RowConflict::changedBeforeDelete(const QString& rowName, QStringList fields)
{
    return {Kind::ChangedElsewhere, std::move(fields),
            QStringLiteral("Kart açıldıktan sonra %1 başka bir yerde değiştirildi; silinmedi.").arg(named(rowName))};
}

} // namespace data
