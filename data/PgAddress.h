#pragma once

#include <QString>

namespace data::PgAddress {

// The server an address reaches, named for the user as
// kullanıcı@makine:port/veritabanı: built only from the address's host, port,
// dbname and user (libpq's defaults where it gives none), so a password in
// the address never reaches a message. An address libpq cannot read is named
// by a placeholder.
QString displayName(const QString& address);

// Whether the address carries a password of its own (password=…, or
// postgresql://user:password@…).
bool holdsPassword(const QString& address);

// Why libpq cannot read the address; empty when it reads. libpq quotes the
// address, or a piece of it: when the address may hold a password, every
// quoted piece is left out.
QString unreadable(const QString& address);

} // namespace data::PgAddress
