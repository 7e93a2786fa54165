#pragma once

#include <QString>

// Figures of BriloPro's tables on a PostgreSQL server: the one libpq's
// variables name (PGHOST, PGPORT, PGUSER), as bench/customer/server-figures.sh
// starts it. Each is printed beside psql doing the same on the same server in
// the same run. The generated customers of `folder` are moved onto the server
// by BriloProKur --tasi once per server and size.
namespace ServerFigures {

// The move itself, beside psql's \copy of the same rows from a CSV file
// into a table as the set-up makes it, its trigger off as the move has it.
void measureMove(const QString& folder, int rows);

// The move, then opening, moving, searching, saving and memory.
void measureTables(const QString& folder, int rows);

// The server's database that holds the customers of that size.
QString databaseOf(int rows);

// What psql reads of the list on the server, the floor of opening the tables.
inline const QString psqlListRead = QStringLiteral("COPY (SELECT id, isim FROM veri ORDER BY id) TO STDOUT");

// The folder whose Baglanti.ini names the server's copy of the customers of
// `folder`, moved there first when this server has none of that size.
QString serverFolder(const QString& folder, int rows);

// The birthday scan, beside psql copying the birthday column.
void measureBirthdays(const QString& folder, int rows);

} // namespace ServerFigures
