#pragma once

#include "FieldDef.h"

#include <QList>
#include <QString>

#include <functional>

struct sqlite3;

namespace data {

// A connection of its own to one SQLite file: for reading an existing file
// without ever writing to it, for reading and writing an existing file (never
// creating one), or for making a new file. Every failure throws DatabaseError
// carrying the engine's message.
class SqliteConnection {
public:
    enum class Mode { ReadOnly, ReadWrite, CreateNew };

    // ReadOnly, ReadWrite: the file must exist ("Cannot open '%1': the file
    // does not exist"); CreateNew: the file must not exist.
    SqliteConnection(const QString& fileName, Mode mode);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const;
    const QString& fileName() const;

    // Runs `work` in one transaction: committed when it returns, rolled back
    // when it throws (the exception goes on to the caller).
    void inTransaction(const std::function<void()>& work);

    // Throws "the table '%1' is missing" or "the table '%1' does not have the
    // expected columns" unless `tableName` holds the stored columns of
    // `fields` in their order, and names the first column whose declared kind
    // does not fit (the id must be the integer primary key); a file that is
    // not a database or is damaged throws the engine's message.
    static void checkColumns(sqlite3* db, const QString& tableName, const QList<FieldDef>& fields);

private:
    QString m_fileName;
    sqlite3* m_db = nullptr;
};

} // namespace data
