#pragma once

#include "UserError.h"

namespace data {

// A failure of the table layer meant for the user: the message is shown as
// it stands in the error message box.
class DatabaseError : public support::UserError {
public:
    using UserError::UserError;
};

} // namespace data
