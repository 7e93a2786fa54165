#pragma once

#include "FieldDef.h"
#include "TableStore.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// One prepared statement on an open SQLite connection. Outside values reach
// it only through bind(); every failure throws DatabaseError carrying the
// engine's message.
class SqliteStatement final : public RowReader {
public:
    SqliteStatement(sqlite3* db, const QString& sql);
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // 1-based index; a value of the column kind (invalid = NULL).
    void bind(int index, const QVariant& value, FieldKind kind);
    void bindId(int index, qint64 id);
    bool step() override;
    void run(); // steps to the end
    void reset() override; // also forgets the bindings

    qint64 id(int column) const override;
    bool isNull(int column) const override;
    // Whether the engine stores the value as a number (an integer or a real),
    // not as text or bytes a column of any declared kind may hold as well.
    bool holdsNumber(int column) const;
    const char* text(int column) const override;
    int bytes(int column) const override;
    QVariant value(int column, FieldKind kind) const override;

    // Runs a statement without parameters or results.
    static void exec(sqlite3* db, const QString& sql);

private:
    [[noreturn]] void fail() const;

    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace data
