#include "CsvFormat.h"

#include <cstring>

namespace customer {

namespace {

// One library search per character rather than one loop testing all four:
// the long texts (the work done) are where an export spends its time. An
// empty field may have no data at all, which memchr must not be given.
bool needsQuotes(QByteArrayView field)
{
    if (field.isEmpty())
        return false;
    for (const char c : {CsvLine::Separator, '"', '\n', '\r'})
        if (std::memchr(field.data(), c, size_t(field.size())))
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
    beginCell();
    if (!needsQuotes(field)) {
        m_line.append(field.data(), field.size());
        return;
    }
    m_line += '"';
    // Quotes doubled: each run up to and including a quote, then one more.
    for (qsizetype start = 0; start < field.size();) {
        const qsizetype quote = field.indexOf('"', start);
        const qsizetype end = quote < 0 ? field.size() : quote + 1;
        m_line.append(field.data() + start, end - start);
        if (quote >= 0)
            m_line += '"';
        start = end;
    }
    m_line += '"';
}

void CsvLine::beginCell()
{
    if (m_finished) {
        m_line.resize(0); // keeps the buffer's capacity for the next line
        m_finished = false;
    }
    if (!m_first)
        m_line += Separator;
    m_first = false;
}

QByteArrayView CsvLine::finish()
{
    m_line += "\r\n";
    m_first = true;
    m_finished = true;
    return m_line;
}

} // namespace customer
