#pragma once

#include "PasswordNeeded.h"

#include <QByteArray>
#include <QString>

// libpq's password file (~/.pgpass), where a password the user asked the
// program to remember is kept for every later start: never in Baglanti.ini.
namespace customer::PasswordFile {

// The file's line that gives `password` for `login`:
// host:port:database:user:password, a ':' or '\' in any field escaped with a
// '\' as libpq reads it. Throws data::DatabaseError for a field holding a
// line break, which the file cannot hold.
QByteArray lineFor(const data::PgLogin& login, const QString& password);

// Adds that line to the file libpq reads (login.passwordFile). A new file is
// made readable by its owner only (0600); an existing one keeps its other
// lines and its mode. A file that others may read or write is refused:
// libpq ignores such a file, and the password would lie open in it. Throws
// data::DatabaseError naming the file; nothing is written then.
void remember(const data::PgLogin& login, const QString& password);

} // namespace customer::PasswordFile
