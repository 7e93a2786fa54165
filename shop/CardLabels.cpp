/*
 * Ties the customer columns a person reads to their Turkish labels and translates lists of column
 * names through that one table.
 */
#include "CardLabels.h"

#include "Store.h"

namespace customer::CardLabels {

const QList<LabelledColumn>& textColumns()
{
    using namespace VeriColumn;
    // Built on the first call and shared from then on. The CSV export walks this list for its
    // header and for its cells, so reordering it moves both together.
    static const QList<LabelledColumn> columns {
        {Isim, QStringLiteral("İsim")},
        {Adres, QStringLiteral("1. Adres")},
        {IsAdres, QStringLiteral("2. Adres")},
        {Tel1, QStringLiteral("1. Telefon")},
        {Tel2, QStringLiteral("2. Telefon")},
        {DogumGunu, QStringLiteral("Doğum Günü")},
        {Detay, QStringLiteral("Yapılan İşlemler")},
        {Ucret, QStringLiteral("Ücret")},
        {Alinan, QStringLiteral("Alınan")},
        {Not1, QStringLiteral("1. Not")},
        {Not2, QStringLiteral("2. Not")},
        {Not3, QStringLiteral("3. Not")},
        {Not4, QStringLiteral("4. Not")},
        {Not5, QStringLiteral("5. Not")},
    };
    return columns;
}

QStringList labelsOf(const QStringList& columns)
{
    QStringList labels;
    for (const QString& column : columns) {
        // Resim is not among the text columns, so the loop below adds nothing more for it.
        if (column == VeriColumn::Resim)
            labels << QStringLiteral("Resim");
        for (const LabelledColumn& labelled : textColumns())
            if (labelled.column == column)
                labels << labelled.label;
    }
    return labels;
}

} // namespace customer::CardLabels
