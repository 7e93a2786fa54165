#pragma once

#include <QString>

namespace data {

class Table;

// Search as you type: the rows whose `field` begins with the typed text, as
// the table's filter. Every caller (the search box, its tests, the
// benchmark) goes through here, so that they all see the same rule.
namespace PrefixSearch {

// The filter expression for `typed`: "*" appended, the constant quoted with
// its single quotes doubled, so that a quote or a star typed by the user is
// an ordinary character ("O'N" gives [Isim]='O''N*').
QString expression(const QString& field, const QString& typed);

// Sets that expression and turns filtering on; for empty text, turns
// filtering off and then sets the expression, so that the rule that matches
// every row is never applied (a pass over every name, for the whole list).
// Each step makes the first matching row current.
void apply(Table& table, const QString& field, const QString& typed);

} // namespace PrefixSearch

} // namespace data
