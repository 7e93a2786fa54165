#include "CsvFormat.h"

namespace customer {

namespace {

bool needsQuotes(QByteArrayView field)
{
    for (const char c : field)
        if (c == CsvLine::Separator || c == '"' || c == '\n' || c == '\r')
            return true;
    return false;
}

bool startsFormula(QByteArrayView field)
{
    return !field.isEmpty() && QByteArrayView("=+-@\t\r").contains(field.front());
}

} // namespace

void CsvLine::addText(QByteArrayView field)
{
    if (startsFormula(field))
        add("'" + field.toByteArray());
    else
        add(field);
}

void CsvLine::add(QByteArrayView field)
{
    if (!m_first)
        m_line += Separator;
    m_first = false;
    if (!needsQuotes(field)) {
        m_line += field;
        return;
    }
    m_line += '"';
    for (const char c : field) {
        if (c == '"')
            m_line += '"';
        m_line += c;
    }
    m_line += '"';
}

QByteArray CsvLine::take()
{
    m_line += "\r\n";
    m_first = true;
    return std::exchange(m_line, {});
}

} // namespace customer
