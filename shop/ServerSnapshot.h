#pragma once

#include <QString>

#include <stop_token>

namespace customer::ServerSnapshot {

// Writes the tables of the server at `address` into the existing folder
// `into` as Veri.db and Ayar.db, files the program opens on its own: the
// same tables and columns as the set-up makes, every row with its id. Both
// come from one consistent read (a repeatable-read, read-only transaction),
// the rows streamed from the server one at a time and written to each file
// in one transaction. False when stopped on the way; throws
// data::DatabaseError for a server or a file that fails. `password`: the one
// typed at start-up, when the server asked for it.
bool write(const QString& address, const QString& password, const QString& into, std::stop_token stop = {});

// The bytes the server's tables take (rows, indexes, large values): about
// what the files written above take.
qint64 estimatedSize(const QString& address, const QString& password);

} // namespace customer::ServerSnapshot
