/*
 * Builds the Turkish messages for refused writes: save and remove each supply the outcome, and
 * refused joins it to the reason in one shared sentence.
 */
#include "WriteRefused.h"

namespace data {

namespace {

QString refused(WriteRefused::Reason reason, const QString& outcome)
{
    const QString why = reason == WriteRefused::Reason::Skipped
                            ? QStringLiteral("bir kural ya da tetikleyici yazmayı atladı")
                            : QStringLiteral("bu kaydı okuyabiliyorsunuz ama değiştirme ya da silme izniniz yok");
    // Both places are filled in one pass, so a percent sign inside either text is left alone.
    return QStringLiteral("Veritabanı bu değişikliği kabul etmedi (%1); %2").arg(why, outcome);
}

} // namespace

WriteRefused WriteRefused::save(Reason reason)
{
    return WriteRefused(refused(reason, QStringLiteral("değişiklikleriniz kaydedilmedi.")));
}

WriteRefused WriteRefused::remove(Reason reason)
{
    return WriteRefused(refused(reason, QStringLiteral("kayıt silinmedi.")));
}

} // namespace data
