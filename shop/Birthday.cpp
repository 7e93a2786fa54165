#include "Birthday.h"

#include "LocaleFormats.h"
#include "Store.h"
#include "Table.h"

#include <cmath>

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

void scanBirthdays(data::Table& customers, data::Table& settings, const QDate& today,
                   const std::function<void(const BirthdayReminder&)>& remind)
{
    const double days = settings.asFloat(AyarColumn::Gun);
    const DayMonth target = scanDayMonth(reminderTarget(today, days));
    if (!settings.asBoolean(AyarColumn::Aktif))
        return;
    customers.first();
    SuspendedControls suspended(customers);
    while (!customers.eof()) {
        const QString birthday = customers.asString(VeriColumn::DogumGunu);
        if (!birthday.isEmpty() && scanDayMonth(parseShortDate(birthday, today)) == target)
            remind(reminderForCurrentRow(customers, days));
        customers.next();
    }
}

} // namespace customer
