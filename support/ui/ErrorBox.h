#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace support {

// The programs' error display: a modal box captioned with the application
// title, a stop icon, the message and OK. It goes through Dialogs, so tests
// read it from Dialogs::asked() instead of seeing it on screen.
namespace ErrorBox {

// The mark of a failure whose box is already on its way: it stops the
// operation that met it again, and show() leaves it out, so that one fault
// gives one box. A thrower derives its own error type from this as well.
class AlreadyReported {
public:
    virtual ~AlreadyReported() = default;
};

// The message as the box shows it: a full stop appended when the last
// character sorts after "." ("!" and "." endings stay as they are).
QString withFullStop(const QString& message);

// A UserError's own message; for any other exception its what() text.
QString messageOf(const std::exception& error);
void show(const QString& message);
void show(const std::exception& error); // nothing for AlreadyReported

// Runs an event handler; an exception escaping it is shown in the box and
// the rest of the handler is skipped. Returns false when it failed.
bool guard(const std::function<void()>& handler);

} // namespace ErrorBox
} // namespace support
