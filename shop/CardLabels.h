#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace customer {

// A column of the customer table and the label the card shows it under.
struct LabelledColumn {
    QString column;
    QString label;
};

// The card's Turkish labels of the customer table's columns: what a person
// knows a field by, in the export's header and in the program's questions.
namespace CardLabels {

// The columns a person reads, in the table's order. Id is shown nowhere, and
// the program never writes IslemTarihi or Bag1.
const QList<LabelledColumn>& textColumns();

// The labels of `columns` in the order given: those above and the picture
// ("Resim"); a column without one is left out.
QStringList labelsOf(const QStringList& columns);

} // namespace CardLabels
} // namespace customer
