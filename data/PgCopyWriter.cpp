#include "PgCopyWriter.h"

#include "PgConnection.h"

namespace data {

namespace {

// Sent once this much is waiting: few messages, little memory.
constexpr qsizetype sendSize = 256 * 1024;

} // namespace

PgCopyWriter::PgCopyWriter(PgConnection& connection, const QString& sql) : m_connection(connection)
{
    m_connection.startCopyIn(sql);
    m_pending.reserve(sendSize * 2);
}

PgCopyWriter::~PgCopyWriter()
{
    if (!m_finished)
        m_connection.abortCopyIn();
}

void PgCopyWriter::add(std::optional<QByteArrayView> wire, FieldKind kind)
{
    if (m_rowStarted)
        m_pending.append('\t');
    m_rowStarted = true;
    if (!wire) {
        m_pending.append("\\N");
        return;
    }
    if (kind != FieldKind::Blob)
        return appendEscaped(*wire);
    // bytea's hex input form, its backslash escaped for COPY.
    m_pending.append("\\\\x");
    m_pending.append(wire->toByteArray().toHex());
}

void PgCopyWriter::endRow()
{
    m_pending.append('\n');
    m_rowStarted = false;
    if (m_pending.size() >= sendSize) {
        m_connection.putCopyData(m_pending);
        m_pending.clear();
    }
}

void PgCopyWriter::finish()
{
    m_finished = true;
    try {
        if (!m_pending.isEmpty())
            m_connection.putCopyData(m_pending);
    } catch (...) {
        m_connection.abortCopyIn();
        throw;
    }
    m_connection.endCopyIn();
}

// The characters COPY's text form reads as delimiters or escapes; the runs
// between them go as they are.
void PgCopyWriter::appendEscaped(QByteArrayView bytes)
{
    qsizetype plain = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char* escape = nullptr;
        switch (bytes[i]) {
        case '\\': escape = "\\\\"; break;
        case '\t': escape = "\\t"; break;
        case '\n': escape = "\\n"; break;
        case '\r': escape = "\\r"; break;
        default: continue;
        }
        m_pending.append(bytes.sliced(plain, i - plain));
        m_pending.append(escape);
        plain = i + 1;
    }
    m_pending.append(bytes.sliced(plain));
}

} // namespace data
