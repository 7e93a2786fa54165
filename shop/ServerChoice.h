#pragma once

#include <QString>

#include <optional>

namespace customer::ServerChoice {

// A data folder holding this file keeps its tables on the PostgreSQL server
// it names, and its Veri.db and Ayar.db are not used:
//   [Sunucu]
//   Adres=postgresql://kasa1@192.168.1.10/magaza
// (any libpq connection string or URI; never a password).
inline const QString FileName = QStringLiteral("Baglanti.ini");

// The server named in `folder`'s Baglanti.ini (UTF-8); nullopt without the
// file. Throws data::DatabaseError naming what is wrong for a file that
// cannot be read or has no [Sunucu] section with an Adres.
std::optional<QString> serverAddress(const QString& folder);

// Writes Baglanti.ini naming `address` in `folder`; refuses an existing file.
void write(const QString& folder, const QString& address);
// The same over an existing file, which holds the one or the other whole at
// every moment.
void replace(const QString& folder, const QString& address);

// A Baglanti.ini written by hand (or by an old set-up) may hold a password:
// it still works, but others must not read it. Such a file is made readable
// by its owner only; returns the one message saying so, nullopt when there
// was nothing to do. Throws data::DatabaseError as serverAddress does.
std::optional<QString> tightenIfPassword(const QString& folder);

} // namespace customer::ServerChoice
