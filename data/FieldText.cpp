/*
 * Converts between stored values and the text the controls show, with the column's kind choosing
 * the rule. Numbers and truths bound for a column of another kind go through text and fromText(),
 * so they meet the same size limit and parsing as typed input. An invalid QVariant stands for no
 * value.
 */
#include "FieldText.h"

#include "DatabaseError.h"
#include "LocaleFormats.h"

namespace data::FieldText {

namespace {

// Zero and false are values, not empty, so sameValue() tells them apart from no value.
bool isEmptyValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType: return true;
    case QMetaType::QString: return value.toString().isEmpty();
    case QMetaType::QByteArray: return value.toByteArray().isEmpty();
    default: return false;
    }
}

// At most `size` characters, never half of a surrogate pair.
QString cutToSize(const QString& text, int size)
{
    // A size of 0 or less means no limit. Past this line the cut has at least one character, which
    // back() needs.
    if (size <= 0 || text.size() <= size)
        return text;
    QString cut = text.left(size);
    // With size 3, two letters and an emoji (4 units) are cut inside the pair; dropping the high
    // half leaves the two letters.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

QVariant number(const FieldDef& field, const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<double> parsed = LocaleFormats::parseNumber(text);
    if (!parsed)
        throw DatabaseError(QStringLiteral("'%1', '%2' alanı için geçerli bir sayı değil").arg(text, field.name));
    return *parsed;
}

QVariant boolean(const FieldDef& field, const QString& text)
{
    const QString word = text.trimmed().toLower();
    // Blank text such as a single space is refused here, while number() takes it as no value.
    if (word != u"true" && word != u"false")
        throw DatabaseError(QStringLiteral("'%1' is not a valid boolean value for field '%2'").arg(text, field.name));
    return word == u"true";
}

} // namespace

QString toText(const QVariant& value, FieldKind kind)
{
    if (!value.isValid())
        return {};
    switch (kind) {
    case FieldKind::Currency:
    case FieldKind::Calculated: return LocaleFormats::plainAmount(value.toDouble());
    case FieldKind::Float: return LocaleFormats::generalNumber(value.toDouble());
    case FieldKind::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date: return LocaleFormats::shortDate(value.toDate());
    case FieldKind::Blob: return QString::fromUtf8(value.toByteArray());
    case FieldKind::AutoInc:
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    return value.toString();
}

QVariant fromText(const FieldDef& field, const QString& text, const QDate& today)
{
    // Stands before the switch so that a cleared control gives no value for booleans too, whose
    // parser refuses empty text.
    if (text.isEmpty())
        return {};
    switch (field.kind) {
    case FieldKind::String: return cutToSize(text, field.size);
    case FieldKind::Memo:
    case FieldKind::AutoInc: return text;
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Calculated: return number(field, text);
    case FieldKind::Boolean: return boolean(field, text);
    case FieldKind::Date: return LocaleFormats::parseShortDate(text, today);
    case FieldKind::Blob: return text.toUtf8();
    }
    return {};
}

double toNumber(const QVariant& value, FieldKind kind)
{
    if (!value.isValid())
        return 0;
    // These kinds convert directly; the rest are read from their shown text, so a string "2,5"
    // gives 2.5.
    if (kind == FieldKind::Currency || kind == FieldKind::Float || kind == FieldKind::Calculated
        || kind == FieldKind::AutoInc || kind == FieldKind::Boolean)
        return value.toDouble();
    const QString text = toText(value, kind);
    const std::optional<double> parsed = LocaleFormats::parseNumber(text);
    if (!parsed)
        throw DatabaseError(QStringLiteral("'%1' geçerli bir sayı değil").arg(text));
    return *parsed;
}

QByteArray toBytes(const QVariant& value, FieldKind kind)
{
    // A blob's bytes skip the text, because decoding and encoding again would change bytes that
    // are not valid UTF-8.
    return kind == FieldKind::Blob ? value.toByteArray() : toText(value, kind).toUtf8();
}

QVariant fromNumber(const FieldDef& field, double number, const QDate& today)
{
    if (field.isNumber())
        return number;
    if (field.kind == FieldKind::Boolean)
        return number != 0;
    // An AutoInc column comes here too, as isNumber() leaves it out, and gets its number as text.
    return fromText(field, LocaleFormats::generalNumber(number), today);
}

QVariant fromBoolean(const FieldDef& field, bool truth, const QDate& today)
{
    if (field.isNumber())
        return truth ? 1.0 : 0.0;
    if (field.kind == FieldKind::Boolean)
        return truth;
    return fromText(field, truth ? QStringLiteral("True") : QStringLiteral("False"), today);
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a == b || (isEmptyValue(a) && isEmptyValue(b));
}

} // namespace data::FieldText
