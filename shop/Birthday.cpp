#include "Birthday.h"

#include "LocaleFormats.h"
#include "Store.h"
#include "Table.h"

#include <cmath>
#include <optional>
#include <vector>

namespace customer {

using data::LocaleFormats::generalNumber;
using data::LocaleFormats::parseShortDate;

QDate reminderTarget(const QDate& today, double days)
{
    return today.addDays(static_cast<qint64>(std::floor(days)));
}

DayMonth scanDayMonth(const QDate& date)
{
    // The short-date text is dd.MM.yyyy, so its characters 1-2 and 4-5 are
    // the day and the month themselves: no need to render and read them back.
    static const QDate lastTimeOnlyDay(1899, 12, 30);
    if (date <= lastTimeOnlyDay)
        return {0, 0};
    DayMonth dayMonth {};
    date.getDate(nullptr, &dayMonth.month, &dayMonth.day); // one calendar conversion for both
    return dayMonth;
}

namespace {

// Day and month of a birthday in the stored form "dd.MM.yyyy" from 1900 on,
// checked against the month's length; nullopt for any other text, which the
// general reading handles (and refuses if it is no date).
std::optional<DayMonth> storedDayMonth(QUtf8StringView text)
{
    const std::optional<data::LocaleFormats::StoredDate> date = data::LocaleFormats::storedDateDigits(text);
    if (!date)
        return std::nullopt;
    const auto [day, month, year] = *date;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1])
        return std::nullopt;
    if (month == 2 && day == 29 && !QDate::isLeapYear(year))
        return std::nullopt;
    return DayMonth {day, month};
}

// Keeps the table's controls suspended for the walk, and resumes them
// however the walk ends, so they can never stay frozen after an error.
class SuspendedControls {
public:
    explicit SuspendedControls(data::Table& table) : m_table(table) { m_table.disableControls(); }
    ~SuspendedControls() { m_table.enableControls(); }
    SuspendedControls(const SuspendedControls&) = delete;
    SuspendedControls& operator=(const SuspendedControls&) = delete;

private:
    data::Table& m_table;
};

BirthdayReminder reminderForCurrentRow(const data::Table& customers, double days)
{
    return {generalNumber(days) + QStringLiteral(" Gün sonra!"), customers.asString(VeriColumn::Isim),
            customers.asString(VeriColumn::Tel1), customers.asString(VeriColumn::DogumGunu),
            customers.asBlob(VeriColumn::Resim)};
}

} // namespace

DayMonth birthdayDayMonth(QUtf8StringView text, const QDate& today)
{
    if (const std::optional<DayMonth> stored = storedDayMonth(text))
        return *stored;
    return scanDayMonth(parseShortDate(text.toString(), today));
}

namespace {

// Reads every birthday through `read` (one call of its visit per row, in the
// walk's order) and then reminds of each customer found through `remindOf`.
// An invalid birthday stops the read: the customers found before it are
// reminded of, and the current row is left on its row, as a walk from row
// to row would have left it.
template <typename Key, typename Read, typename RemindOf>
void remindMatching(data::Table& customers, const QDate& today, DayMonth target, const Read& read,
                    const RemindOf& remindOf)
{
    std::vector<Key> found;
    int reading = -1;
    const auto remindFound = [&] {
        for (const Key& key : found)
            remindOf(key);
    };
    try {
        read([&](Key key, QUtf8StringView birthday) {
            ++reading;
            if (!birthday.isEmpty() && birthdayDayMonth(birthday, today) == target)
                found.push_back(key);
        });
    } catch (...) {
        remindFound();
        customers.moveTo(reading);
        throw;
    }
    remindFound();
}

// The columns a reminder shows, in the order storedValues reads them.
const QStringList reminderColumns {VeriColumn::Isim, VeriColumn::Tel1, VeriColumn::DogumGunu, VeriColumn::Resim};

BirthdayReminder reminderForStoredRow(const QList<QVariant>& values, double days)
{
    return {generalNumber(days) + QStringLiteral(" Gün sonra!"), values[0].toString(), values[1].toString(),
            values[2].toString(), values[3].toByteArray()};
}

// The customers the table shows, by position: the current row visits each
// customer found.
void scanShownRows(data::Table& customers, const QDate& today, DayMonth target, double days,
                   const std::function<void(const BirthdayReminder&)>& remind)
{
    remindMatching<int>(
        customers, today, target, [&](const auto& visit) { customers.forEachText(VeriColumn::DogumGunu, visit); },
        [&](int position) {
            customers.moveTo(position);
            remind(reminderForCurrentRow(customers, days));
        });
}

// Every stored customer, while the list is still being read (and so with no
// filter on): the birthdays in one read, then only the customers found, by
// id, without waiting for the list. A customer deleted meanwhile is passed.
void scanStoredRows(data::Table& customers, const QDate& today, DayMonth target, double days,
                    const std::function<void(const BirthdayReminder&)>& remind)
{
    remindMatching<qint64>(
        customers, today, target, [&](const auto& visit) { customers.forEachStoredText(VeriColumn::DogumGunu, visit); },
        [&](qint64 id) {
            if (const QList<QVariant> values = customers.storedValues(id, reminderColumns); !values.isEmpty())
                remind(reminderForStoredRow(values, days));
        });
}

} // namespace

void scanBirthdays(data::Table& customers, data::Table& settings, const QDate& today,
                   const std::function<void(const BirthdayReminder&)>& remind)
{
    const double days = settings.asFloat(AyarColumn::Gun);
    const DayMonth target = scanDayMonth(reminderTarget(today, days));
    if (!settings.asBoolean(AyarColumn::Aktif))
        return;
    customers.first();
    SuspendedControls suspended(customers);
    if (customers.listComplete())
        scanShownRows(customers, today, target, days, remind);
    else
        scanStoredRows(customers, today, target, days, remind);
    customers.last();
}

} // namespace customer
