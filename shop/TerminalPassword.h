#pragma once

#include <QString>

#include <functional>

// The command-line programs' way to a password libpq finds nowhere: asked on
// the terminal, unseen, as BriloPro asks it in its box, and remembered in
// libpq's password file by the same rules (PasswordFile) when the user says so.
namespace customer::TerminalPassword {

// Runs `work` without a password. When the server asks for one
// (data::PasswordNeeded) and a terminal is there, asks for it and runs `work`
// again with it; once that returned, the server took it, and the user is
// offered to remember it. Without a terminal, throws data::DatabaseError with
// the one line that says where to put the password. Whatever else `work`
// throws goes on to the caller.
void withPassword(const std::function<void(const QString& password)>& work);

} // namespace customer::TerminalPassword
