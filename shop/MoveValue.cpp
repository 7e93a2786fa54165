#include "MoveValue.h"

#include "DatabaseError.h"
#include "Messages.h"
#include "PgCopyWriter.h"
#include "SqliteStatement.h"

#include <QDate>
#include <QStringList>

#include <cstring>

namespace customer::MoveValue {

using data::FieldDef;
using data::FieldKind;
using data::SqliteStatement;

namespace {

constexpr qsizetype shownCharacters = 60;

QByteArrayView storedText(const SqliteStatement& row, int column)
{
    const char* text = row.text(column); // text before bytes, as the engine asks
    return QByteArrayView(text, row.bytes(column));
}

bool isText(FieldKind kind)
{
    return kind == FieldKind::String || kind == FieldKind::Memo;
}

bool isNumber(FieldKind kind)
{
    return kind == FieldKind::Currency || kind == FieldKind::Float || kind == FieldKind::Boolean;
}

qsizetype characters(QByteArrayView utf8)
{
    qsizetype count = 0;
    for (const char c : utf8)
        count += (uchar(c) & 0xC0) != 0x80;
    return count;
}

// The length of the UTF-8 sequence a lead byte starts (1 for any other byte).
qsizetype sequenceLength(uchar lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    return lead >= 0xC0 ? 2 : 1;
}

// Text with every byte that is not part of valid UTF-8 (and every NUL) as \xNN.
QString escaped(QByteArrayView bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = qMin(sequenceLength(uchar(bytes[i])), bytes.size() - i);
        const QByteArrayView piece = bytes.sliced(i, length);
        if (bytes[i] != '\0' && piece.isValidUtf8()) {
            text += QString::fromUtf8(piece);
            i += length;
        } else {
            text += QStringLiteral("\\x") + QString::number(uchar(bytes[i]), 16).rightJustified(2, u'0').toUpper();
            ++i;
        }
    }
    return text;
}

QString quotedAndCut(const QString& text)
{
    if (text.size() <= shownCharacters)
        return u'"' + text + u'"';
    return u'"' + text.left(shownCharacters) + QStringLiteral("…\"");
}

} // namespace

QString unfitReason(const SqliteStatement& row, int column, const FieldDef& field)
{
    if (row.isNull(column))
        return {};
    if (isNumber(field.kind) && !row.holdsNumber(column))
        return support::Messages::notANumber();
    if (field.kind == FieldKind::Boolean) {
        // The server's flag holds two values: any other number would arrive as one of them.
        const double flag = row.value(column, FieldKind::Float).toDouble();
        return flag == 0 || flag == 1 ? QString() : support::Messages::notAFlag();
    }
    if (isNumber(field.kind))
        return {};
    if (field.kind == FieldKind::Date) {
        const QDate date = row.value(column, FieldKind::Date).toDate();
        const bool exact = date.isValid() && storedText(row, column) == date.toString(Qt::ISODate).toLatin1();
        return exact ? QString() : support::Messages::notADate();
    }
    if (!isText(field.kind))
        return {};
    const QByteArrayView text = storedText(row, column);
    if (!text.isValidUtf8() || std::memchr(text.data(), 0, size_t(text.size())))
        return support::Messages::notUtf8();
    if (field.size > 0 && text.size() > field.size && characters(text) > field.size)
        return support::Messages::longerThan(field.size);
    return {};
}

std::optional<QByteArrayView> sent(const SqliteStatement& row, int column, const FieldDef& field, QByteArray& scratch)
{
    if (row.isNull(column))
        return std::nullopt;
    // Valid UTF-8 already is what the server keeps: taken as it stands,
    // without going through QString and back.
    if (isText(field.kind))
        return storedText(row, column);
    std::optional<QByteArray> binary = data::PgCopyWriter::binaryForm(row.value(column, field.kind), field.kind);
    if (!binary)
        throw data::DatabaseError(support::Messages::notADate());
    scratch = std::move(*binary);
    return QByteArrayView(scratch);
}

std::optional<QByteArray> mended(const SqliteStatement& row, int column, const FieldDef& field)
{
    if (!isText(field.kind))
        return std::nullopt;
    QString text = QString::fromUtf8(storedText(row, column));
    text.remove(QChar(u'\0'));
    if (field.size > 0) {
        const QList<uint> codePoints = text.toUcs4();
        if (codePoints.size() > field.size)
            text = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), field.size);
    }
    return text.toUtf8();
}

QByteArray storedForm(const SqliteStatement& row, int column)
{
    // Equal to no value the server could have got: a leading 0xFF is never
    // UTF-8 text, and ten bytes or more are no amount, date or flag.
    return '\xff' + storedText(row, column).toByteArray() + QByteArray(9, '\xff');
}

QString shown(const SqliteStatement& row, int column)
{
    return quotedAndCut(escaped(storedText(row, column)));
}

QString shownMended(const std::optional<QByteArray>& value, const FieldDef& field)
{
    if (!value || (isText(field.kind) && value->isEmpty()))
        return support::Messages::emptied();
    return quotedAndCut(QString::fromUtf8(*value));
}

} // namespace customer::MoveValue
