#pragma once

#include "UserError.h"

#include <QString>

#include <functional>

namespace support {

// The message of the failure the action throws for the user; empty when it
// throws none. A test compares it with the text the user would read.
inline QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const UserError& e) {
        return e.message();
    }
    return {};
}

} // namespace support
