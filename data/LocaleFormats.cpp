#include "LocaleFormats.h"

#include "DatabaseError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringView>

#include <array>
#include <cmath>

namespace data::LocaleFormats {

namespace {

const QLocale& turkish()
{
    static const QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

// Rounds to the two currency decimals so that -0.004 does not show as "-0,00".
double roundedAmount(double value)
{
    const double rounded = std::round(value * 100.0) / 100.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

// Two-digit years fall in the hundred years that start fifty years ago.
int expandYear(int writtenYear, int digits, const QDate& today)
{
    if (digits > 2)
        return writtenYear;
    const int windowStart = today.year() - 50;
    int year = windowStart - windowStart % 100 + writtenYear;
    if (year < windowStart)
        year += 100;
    return year;
}

// One part of a short date: its value and how many digits it was written with.
struct DatePart {
    int value = 0;
    int digits = 0;
};

// The stored form read at a glance; nullopt for anything else, left to the
// general scan.
std::optional<std::array<DatePart, 3>> storedDateParts(QStringView text)
{
    const std::optional<StoredDate> date = storedDateDigits(text);
    if (!date)
        return std::nullopt;
    return std::array<DatePart, 3> {DatePart {date->day, 2}, DatePart {date->month, 2}, DatePart {date->year, 4}};
}

// The three parts of a short date in one pass: digits (at most four) with
// blanks around them, cut at exactly two separators; nullopt for anything
// else. A part may come back without digits.
std::optional<std::array<DatePart, 3>> dateParts(QStringView text)
{
    std::array<DatePart, 3> parts;
    size_t index = 0;
    bool blankAfterDigits = false;
    for (const QChar c : text) {
        const unsigned digit = c.unicode() - unsigned(u'0');
        if (digit <= 9) {
            DatePart& part = parts[index];
            if (blankAfterDigits || part.digits == 4)
                return std::nullopt;
            part.value = part.value * 10 + int(digit);
            ++part.digits;
        } else if (c == dateSeparator()) {
            if (++index == parts.size())
                return std::nullopt;
            blankAfterDigits = false;
        } else if (c.isSpace()) {
            blankAfterDigits = parts[index].digits > 0;
        } else {
            return std::nullopt;
        }
    }
    if (index != parts.size() - 1)
        return std::nullopt;
    return parts;
}

unsigned codeOf(QChar c)
{
    return c.unicode();
}
unsigned codeOf(char c)
{
    return static_cast<unsigned char>(c);
}

// The stored form's digits from UTF-16 or UTF-8 alike: every character of
// it is ASCII, and a byte of a longer UTF-8 sequence is never a digit.
template <typename Text> std::optional<StoredDate> digitsOfStoredDate(Text text)
{
    constexpr qsizetype length = 10;
    const auto code = [&text](qsizetype i) { return codeOf(text[i]); };
    const unsigned separator = dateSeparator().unicode();
    if (text.size() != length || code(2) != separator || code(5) != separator)
        return std::nullopt;
    int values[length];
    for (qsizetype i = 0; i < length; ++i) {
        values[i] = int(code(i)) - u'0';
        if (i != 2 && i != 5 && unsigned(values[i]) > 9)
            return std::nullopt;
    }
    return StoredDate {values[0] * 10 + values[1], values[3] * 10 + values[4],
                       ((values[6] * 10 + values[7]) * 10 + values[8]) * 10 + values[9]};
}

} // namespace

QChar dateSeparator()
{
    return u'.';
}
QChar decimalSeparator()
{
    return u',';
}
QChar groupSeparator()
{
    return u'.';
}

QString shortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

std::optional<StoredDate> storedDateDigits(QStringView text)
{
    return digitsOfStoredDate(text);
}

std::optional<StoredDate> storedDateDigits(QUtf8StringView text)
{
    return digitsOfStoredDate(text);
}

QDate parseShortDate(const QString& text, const QDate& today)
{
    // A hand-written scan: the birthday reminder converts every customer's
    // birthday with it.
    std::optional<std::array<DatePart, 3>> parts = storedDateParts(text);
    if (!parts)
        parts = dateParts(text);
    if (parts) {
        const auto [day, month, year] = *parts;
        // Two year digits or four: a year with a blank digit left in it is no year.
        if (day.digits >= 1 && day.digits <= 2 && month.digits >= 1 && month.digits <= 2
            && (year.digits == 2 || year.digits == 4)) {
            const QDate date(expandYear(year.value, year.digits, today), month.value, day.value);
            if (date.isValid())
                return date;
        }
    }
    throw DatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
}

QString currency(double value)
{
    const double amount = roundedAmount(value);
    const QString digits = turkish().toString(std::fabs(amount), 'f', 2);
    return (amount < 0 ? QStringLiteral("-₺") : QStringLiteral("₺")) + digits;
}

QString plainAmount(double value)
{
    QString text = QString::number(roundedAmount(value), 'f', 2);
    text.replace(u'.', decimalSeparator());
    return text;
}

QString generalNumber(double value)
{
    QLocale locale = turkish();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parseNumber(const QString& text)
{
    // A thousand is written "1.250,00": beside a comma the points group
    // thousands. A point alone is the decimal point ("12.50"), as many learnt it.
    static const QRegularExpression withComma(
        QStringLiteral("^[+-]?((\\d{1,3}(\\.\\d{3})+|\\d+)(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    static const QRegularExpression withPoint(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    QString trimmed = text.trimmed();
    if (trimmed.contains(decimalSeparator())) {
        if (!withComma.match(trimmed).hasMatch())
            return std::nullopt;
        trimmed.remove(groupSeparator()).replace(decimalSeparator(), u'.');
    } else if (!withPoint.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isNumberCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'E' || c == u'e' || c == decimalSeparator()
           || c == groupSeparator();
}

} // namespace data::LocaleFormats
