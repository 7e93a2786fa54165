/*
 * Converts column values between the QVariants the table layer holds and what goes to and comes
 * from a PostgreSQL server. toWire and fromText switch over the same field kinds, and strings and
 * memos leave the switch to pass as plain UTF-8. Blobs are not symmetrical: they go out as raw
 * bytes but come back as escaped bytea text that libpq has to decode.
 */
#include "PgValues.h"

#include <QDate>
#include <QLocale>

#include <cstdlib>

#include <libpq-fe.h>

namespace data::PgValues {

namespace {

const QString isoDate = QStringLiteral("yyyy-MM-dd");

QByteArray unescapeBytea(const char* text)
{
    size_t length = 0;
    // libpq allocates the decoded bytes, so they are copied before PQfreemem releases them.
    unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (!bytes)
        throw std::bad_alloc();
    QByteArray result(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    return result;
}

} // namespace

QByteArray toWire(const QVariant& value, FieldKind kind)
{
    switch (kind) {
    case FieldKind::AutoInc: return QByteArray::number(value.toLongLong());
    case FieldKind::Currency:
    case FieldKind::Float:
    // At the default precision of six digits, 1234567.89 would go out as 1.23457e+06.
    case FieldKind::Calculated: return QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldKind::Boolean: return value.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case FieldKind::Blob: return value.toByteArray();
    case FieldKind::Date: return value.toDate().toString(isoDate).toUtf8();
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    return value.toString().toUtf8();
}

QVariant fromText(const char* text, int bytes, FieldKind kind)
{
    switch (kind) {
    case FieldKind::AutoInc: return qint64(std::strtoll(text, nullptr, 10));
    case FieldKind::Currency:
    case FieldKind::Float:
    // Not strtod: the program's locale may write a decimal comma.
    case FieldKind::Calculated: return QByteArray::fromRawData(text, bytes).toDouble();
    case FieldKind::Boolean: return text[0] == 't';
    case FieldKind::Blob: return unescapeBytea(text);
    case FieldKind::Date: {
        const QDate date = QDate::fromString(QString::fromLatin1(text, bytes), isoDate);
        // The server's "infinity", for one, does not parse as yyyy-MM-dd.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    return QString::fromUtf8(text, bytes);
}

} // namespace data::PgValues
