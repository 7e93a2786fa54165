#include "PgCopyReader.h"

#include "PgConnection.h"
#include "PgValues.h"

#include <cstdlib>
#include <cstring>
#include <optional>

#include <libpq-fe.h>

namespace data {

namespace {

// The character a backslash escape of COPY's text form stands for.
char unescaped(char c)
{
    switch (c) {
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'v': return '\v';
    default: return c;
    }
}

} // namespace

PgCopyReader::PgCopyReader(PgConnection& connection, const QString& sql) : m_connection(connection)
{
    m_connection.exec(sql);
}

PgCopyReader::~PgCopyReader()
{
    try {
        reset();
    } catch (const DatabaseError&) {
        // The connection reports it again at its next statement.
    }
}

bool PgCopyReader::step()
{
    if (m_done)
        return false;
    char* buffer = nullptr;
    const int length = PQgetCopyData(m_connection.handle(), &buffer, 0);
    if (length < 0) {
        finish();
        return false;
    }
    split(buffer, length);
    PQfreemem(buffer);
    return true;
}

void PgCopyReader::reset()
{
    while (step()) {}
}

// Every row but the last ends in a line break; fields are parted by tabs
// (one inside a value is escaped, never sent as it is).
void PgCopyReader::split(const char* line, int length)
{
    m_line.clear();
    m_start.clear();
    m_length.clear();
    if (length > 0 && line[length - 1] == '\n')
        --length;
    for (int i = 0; i <= length;) {
        const auto* tab = static_cast<const char*>(std::memchr(line + i, '\t', size_t(length - i)));
        const int end = tab ? int(tab - line) : length;
        addField(line + i, end - i);
        i = end + 1;
    }
}

// \N is NULL, and a backslash escapes the characters that would be read
// otherwise; a field without one, nearly every field, is taken whole.
void PgCopyReader::addField(const char* field, int size)
{
    if (size == 2 && field[0] == '\\' && field[1] == 'N') {
        m_start.push_back(-1);
        m_length.push_back(0);
        return;
    }
    const int start = int(m_line.size());
    if (!std::memchr(field, '\\', size_t(size)))
        m_line.append(field, size_t(size));
    else
        for (int i = 0; i < size; ++i)
            m_line.push_back(field[i] == '\\' && i + 1 < size ? unescaped(field[++i]) : field[i]);
    m_start.push_back(start);
    m_length.push_back(int(m_line.size()) - start);
    m_line.push_back('\0');
}

// The COPY's own result tells whether every row came.
void PgCopyReader::finish()
{
    m_done = true;
    std::optional<DatabaseError> failure;
    while (PGresult* last = PQgetResult(m_connection.handle())) {
        const PgResult result(last);
        if (!failure && PQresultStatus(last) != PGRES_COMMAND_OK)
            failure = m_connection.failure(result);
    }
    if (failure)
        throw *failure;
}

qint64 PgCopyReader::id(int column) const
{
    return std::strtoll(m_line.data() + m_start[size_t(column)], nullptr, 10);
}

bool PgCopyReader::isNull(int column) const
{
    return m_start[size_t(column)] < 0;
}

const char* PgCopyReader::text(int column) const
{
    return isNull(column) ? nullptr : m_line.data() + m_start[size_t(column)];
}

int PgCopyReader::bytes(int column) const
{
    return m_length[size_t(column)];
}

QVariant PgCopyReader::value(int column, FieldKind kind) const
{
    return isNull(column) ? QVariant() : PgValues::fromText(text(column), bytes(column), kind);
}

} // namespace data
