#pragma once

#include "DatabaseError.h"

#include <QString>

#include <utility>

namespace data {

// A login to a server, named as libpq's password file names it: one line of
// that file holds the password of one such login.
struct PgLogin {
    QString host; // "localhost" for the default socket folder, as the file matches it
    QString port;
    QString database;
    QString user;
    QString passwordFile; // where libpq looked for the password, and so where it would find it
};

// The server asked for a password that libpq found nowhere. The same address
// given that password connects; nothing was written.
class PasswordNeeded : public DatabaseError {
public:
    PasswordNeeded(const QString& message, PgLogin login) : DatabaseError(message), m_login(std::move(login)) {}
    const PgLogin& login() const { return m_login; }

private:
    PgLogin m_login;
};

} // namespace data
