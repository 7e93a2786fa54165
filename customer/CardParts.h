#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace data {
class Table;
}

// The pieces the tabs of the customer card are built from.
namespace customer::CardParts {

// A bound control of `table`'s `column`, named after the column.
template <typename Control>
Control* addBound(QWidget* tab, data::Table* table, const QString& column, const QRect& geometry)
{
    auto* control = new Control(tab);
    control->setObjectName(column);
    control->bind(table, column);
    control->setGeometry(geometry);
    return control;
}

// A bold caption whose text starts at `position`.
void addCaption(QWidget* tab, const QString& text, QPoint position);
// The line and the disabled maker's caption at the bottom of a tab.
void addSignature(QWidget* tab, int y);

} // namespace customer::CardParts
