/*
 * Walks the rows of a result that libpq holds whole in memory, and frees it at the end. With the
 * cursor at -1 the first step() reaches row 0, so columns are read only after step() has returned
 * true.
 */
#include "PgResult.h"

#include "PgValues.h"

#include <cstdlib>
#include <utility>

#include <libpq-fe.h>

namespace data {

PgResult::~PgResult()
{
    PQclear(m_result);
}

PgResult::PgResult(PgResult&& other) noexcept
    : m_result(std::exchange(other.m_result, nullptr))
    , m_row(std::exchange(other.m_row, -1))
{
}

PgResult& PgResult::operator=(PgResult&& other) noexcept
{
    // The old result goes to `other`, whose destructor frees it.
    std::swap(m_result, other.m_result);
    std::swap(m_row, other.m_row);
    return *this;
}

bool PgResult::step()
{
    // After reset() the row count is 0, so this ends at once.
    if (m_row + 1 >= rowCount())
        return false;
    ++m_row;
    return true;
}

void PgResult::reset()
{
    PQclear(std::exchange(m_result, nullptr));
    m_row = -1;
}

qint64 PgResult::id(int column) const
{
    return std::strtoll(PQgetvalue(m_result, m_row, column), nullptr, 10);
}

bool PgResult::isNull(int column) const
{
    return PQgetisnull(m_result, m_row, column) != 0;
}

const char* PgResult::text(int column) const
{
    return isNull(column) ? nullptr : PQgetvalue(m_result, m_row, column);
}

int PgResult::bytes(int column) const
{
    return PQgetlength(m_result, m_row, column);
}

QVariant PgResult::value(int column, FieldKind kind) const
{
    if (isNull(column))
        return {};
    return PgValues::fromText(PQgetvalue(m_result, m_row, column), bytes(column), kind);
}

int PgResult::rowCount() const
{
    return m_result ? PQntuples(m_result) : 0;
}

qint64 PgResult::rowsTouched() const
{
    // PQcmdTuples gives text, empty for a command that counts no rows, which reads as 0.
    return std::strtoll(PQcmdTuples(m_result), nullptr, 10);
}

} // namespace data
