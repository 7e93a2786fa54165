#pragma once

#include "FieldDef.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// One prepared statement on an open SQLite connection. Outside values reach
// it only through bind(); every failure throws DatabaseError carrying the
// engine's message.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // 1-based index; a value of the column kind (invalid = NULL).
    void bind(int index, const QVariant& value, FieldKind kind);
    void bindId(int index, qint64 id);
    bool step(); // true: a row is ready; false: done
    void run(); // steps to the end
    void reset(); // ready to run again with new bindings

    qint64 id(int column) const;
    bool isNull(int column) const;
    const char* text(int column) const;
    int bytes(int column) const;
    QVariant value(int column, FieldKind kind) const; // invalid for NULL

    // Runs a statement without parameters or results.
    static void exec(sqlite3* db, const QString& sql);

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace data
