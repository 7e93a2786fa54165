#pragma once

#include <QString>

#include <optional>

// Joins a counter's data folder to BriloPro's tables already on a server:
// the set-up made them once, every counter names them in its Baglanti.ini
// with its own login.
namespace customer::ServerJoin {

// Checks that `address` reaches veri and ayar of the expected shape and that
// its login may read and write both (its rights, not a row read), then
// writes `folder`'s Baglanti.ini naming it, over one that is there. Returns
// the server the replaced file named, nullopt when there was none. Makes no
// table and writes nothing when a check fails: throws data::DatabaseError
// with the reason (data::PasswordNeeded when the server asks for a password
// not given).
std::optional<QString> join(const QString& address, const QString& folder, const QString& password = {});

} // namespace customer::ServerJoin
