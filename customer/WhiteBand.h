#pragma once

#include <QFrame>

namespace customer {

// The white band with a thin black outline across the top of the reminder
// dialogs, on which their texts stand.
QFrame* addWhiteBand(QWidget* dialog, const QRect& geometry);

} // namespace customer
