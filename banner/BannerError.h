#pragma once

#include "UserError.h"

// A failure of the banner the user is told about in the error box.
class BannerError : public support::UserError {
public:
    using UserError::UserError;
};
