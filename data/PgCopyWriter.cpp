/*
 * Packs rows into a binary COPY stream and hands it to the connection in large pieces. The
 * constructor starts the copy and queues the header; a row is then one add() per column, in the
 * order of the COPY's column list, closed by endRow(), which sends the buffer once enough is
 * waiting. finish() sends the rest with the end mark.
 */
#include "PgCopyWriter.h"

#include "PgConnection.h"

#include <QDate>
#include <QtEndian>

#include <bit>

namespace data {

namespace {

// Sent once this much is waiting: few messages, little memory.
constexpr qsizetype sendSize = 256 * 1024;

// The binary copy's signature, flags and header extension; its end is a row of -1 columns.
constexpr char header[] = "PGCOPY\n\377\r\n\0\0\0\0\0\0\0\0\0";
constexpr quint32 endOfRows = 0xffff;
constexpr quint32 nullLength = 0xffffffff;

// The server counts dates in days from 1 January 2000.
constexpr qint64 serverEpochJulianDay = 2451545;

template <typename T> QByteArray bigEndian(T value)
{
    QByteArray bytes(sizeof value, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

PgCopyWriter::PgCopyWriter(PgConnection& connection, const QString& sql, int columns)
    : m_connection(connection)
    , m_columns(columns)
{
    m_connection.startCopyIn(sql);
    m_pending.reserve(sendSize * 2);
    m_pending.append(header, sizeof header - 1);
}

PgCopyWriter::~PgCopyWriter()
{
    if (!m_finished)
        m_connection.abortCopyIn();
}

std::optional<QByteArray> PgCopyWriter::binaryForm(const QVariant& value, FieldKind kind)
{
    if (value.isNull())
        return std::nullopt;
    switch (kind) {
    case FieldKind::AutoInc: return bigEndian(value.toLongLong());
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Calculated: return bigEndian(std::bit_cast<quint64>(value.toDouble()));
    case FieldKind::Boolean: return QByteArray(1, value.toBool() ? '\1' : '\0');
    case FieldKind::Blob: return value.toByteArray();
    // Days from the server's epoch, negative before it: 2 January 2000 is Julian day 2451546 and
    // goes as 1.
    case FieldKind::Date: return bigEndian(qint32(value.toDate().toJulianDay() - serverEpochJulianDay));
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    return value.toString().toUtf8();
}

void PgCopyWriter::add(std::optional<QByteArrayView> binary)
{
    // The column count opens a row, so it goes only before the first value.
    if (!m_rowStarted)
        appendNumber(quint32(m_columns), 2);
    m_rowStarted = true;
    if (!binary)
        return appendNumber(nullLength, 4);
    appendNumber(quint32(binary->size()), 4);
    m_pending.append(*binary);
}

void PgCopyWriter::endRow()
{
    m_rowStarted = false;
    if (m_pending.size() >= sendSize) {
        m_connection.putCopyData(m_pending);
        // Kept allocated: the next rows fill the same buffer.
        m_pending.resize(0);
    }
}

void PgCopyWriter::finish()
{
    // Set before anything is sent, so that the destructor does not abort a copy already ended by
    // the catch below or by endCopyIn().
    m_finished = true;
    try {
        appendNumber(endOfRows, 2);
        m_connection.putCopyData(m_pending);
    } catch (...) {
        m_connection.abortCopyIn();
        throw;
    }
    m_connection.endCopyIn();
}

void PgCopyWriter::appendNumber(quint32 value, int bytes)
{
    char bigEndian[4];
    qToBigEndian(value, bigEndian);
    // In big-endian order the low bytes come last: 3 in two bytes is the end of 00 00 00 03.
    m_pending.append(bigEndian + 4 - bytes, bytes);
}

} // namespace data
