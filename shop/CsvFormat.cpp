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
    // Quotes doubled: each run up to and including a quote, then one more.
    for (qsizetype start = 0; start < field.size();) {
        const qsizetype quote = field.indexOf('"', start);
        const qsizetype end = quote < 0 ? field.size() : quote + 1;
        m_line += field.sliced(start, end - start);
        if (quote >= 0)
            m_line += '"';
        start = end;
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
