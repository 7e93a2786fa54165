#pragma once

#include "UserError.h"

namespace customer {

// An export target refused before anything is read or written: one of the
// tables or their logs, a place among the backups, something that is not a
// plain file. The export program tells it apart from a failure on the way.
class ExportRefused : public support::UserError {
public:
    using UserError::UserError;
};

} // namespace customer
