/*
 * Wraps a prepared statement from compiling to finalizing and converts between QVariant and
 * SQLite's storage by field kind. The usual order is bind, step while it returns true, read the
 * columns of the current row, then reset before binding again. bind() and value() mirror each
 * other, so a kind added to one needs its counterpart in the other.
 */
#include "SqliteStatement.h"

#include "DatabaseError.h"

#include <QDate>

#include <sqlite3.h>

namespace data {

namespace {

const QString isoDate = QStringLiteral("yyyy-MM-dd");

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
{
    // Only the first statement in `sql` is compiled; text after it is ignored. On failure SQLite
    // leaves m_statement null, so the throw leaks nothing.
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK)
        fail();
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

// sqlite3_errmsg describes the latest call on the connection, so this must come before any other
// call on it.
void SqliteStatement::fail() const
{
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}

void SqliteStatement::bind(int index, const QVariant& value, FieldKind kind)
{
    int rc = SQLITE_OK;
    if (!value.isValid()) {
        rc = sqlite3_bind_null(m_statement, index);
    } else {
        switch (kind) {
        case FieldKind::AutoInc: rc = sqlite3_bind_int64(m_statement, index, value.toLongLong()); break;
        case FieldKind::Currency:
        case FieldKind::Float:
        case FieldKind::Calculated: rc = sqlite3_bind_double(m_statement, index, value.toDouble()); break;
        case FieldKind::Boolean: rc = sqlite3_bind_int(m_statement, index, value.toBool() ? 1 : 0); break;
        case FieldKind::Blob: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, which are gone at the end of this
            // block, before the statement is stepped.
            rc = sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case FieldKind::Date:
        case FieldKind::String:
        case FieldKind::Memo: {
            const QString text = kind == FieldKind::Date ? value.toDate().toString(isoDate) : value.toString();
            const QByteArray utf8 = text.toUtf8();
            rc = sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        fail();
}

void SqliteStatement::bindId(int index, qint64 id)
{
    if (sqlite3_bind_int64(m_statement, index, id) != SQLITE_OK)
        fail();
}

// A new step ends the life of the pointers text() gave for the previous row.
bool SqliteStatement::step()
{
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

void SqliteStatement::run()
{
    while (step()) {}
}

// The result of sqlite3_reset is ignored because it only repeats the error of the last step, which
// step() has already thrown. Cleared parameters read as NULL until bound again.
void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// NULL reads as 0 here; isNull() tells the two apart.
qint64 SqliteStatement::id(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

bool SqliteStatement::holdsNumber(int column) const
{
    const int type = sqlite3_column_type(m_statement, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

const char* SqliteStatement::text(int column) const
{
    return reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
}

// The length in bytes, not characters, without the closing zero: "ş" counts 2.
int SqliteStatement::bytes(int column) const
{
    return sqlite3_column_bytes(m_statement, column);
}

QVariant SqliteStatement::value(int column, FieldKind kind) const
{
    // The type is asked first, because SQLite leaves it undefined once a column has been converted
    // by reading it.
    if (isNull(column))
        return {};
    switch (kind) {
    case FieldKind::AutoInc: return id(column);
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Calculated: return sqlite3_column_double(m_statement, column);
    case FieldKind::Boolean: return sqlite3_column_int64(m_statement, column) != 0;
    case FieldKind::Blob: {
        const void* data = sqlite3_column_blob(m_statement, column);
        return QByteArray(static_cast<const char*>(data), bytes(column));
    }
    case FieldKind::Date: {
        const char* utf8 = text(column); // text before bytes, as the engine asks
        const QDate date = QDate::fromString(QString::fromUtf8(utf8, bytes(column)), isoDate);
        // Text that is not a yyyy-MM-dd date reads like NULL, as an invalid QVariant.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    const char* utf8 = text(column);
    return QString::fromUtf8(utf8, bytes(column));
}

void SqliteStatement::exec(sqlite3* db, const QString& sql)
{
    // The temporary is finalized at the end of this line, so no read or lock of it lingers.
    SqliteStatement(db, sql).run();
}

} // namespace data
