#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QUtf8StringView>

#include <functional>

namespace data {
class Table;
}

namespace customer {

// What a reminder shows of the customer it found.
struct BirthdayReminder {
    QString daysText; // "2,5 Gün sonra!"
    QString name; // Isim
    QString phone; // Tel1
    QString birthday; // DogumGunu as stored
    QByteArray picture; // Resim as stored
};

// The date the reminder looks for: today moved by the days setting taken
// down to whole days (2.5 -> two days ahead, -0.5 -> one day back).
QDate reminderTarget(const QDate& today, double days);

// Day and month as the scan compares them: characters 1-2 and 4-5 of the
// short-date text. A date on or before 30 December 1899 renders as the time
// of day "00:00:00" and so reads as day 0, month 0: it never matches.
struct DayMonth {
    int day;
    int month;
    bool operator==(const DayMonth&) const = default;
};
DayMonth scanDayMonth(const QDate& date);

// The day and month the scan compares for a birthday text: the same as
// scanDayMonth of the text read as a short date, and the same error for a
// text that is no date. The stored form "dd.MM.yyyy" is read from the
// stored UTF-8 without building a text or a date, since the scan does this
// for every customer.
DayMonth birthdayDayMonth(QUtf8StringView text, const QDate& today);

// Walks the customers the filter leaves visible, from the first to the last,
// and calls remind for each whose birthday falls on the target day and month
// (the year is never compared), in table order. Nothing happens unless
// Aktif is true. Bound controls stay still during the walk and are resumed
// afterwards, also when an invalid birthday stops the walk with its error.
// The current row ends on the last visible row. While the table's list is
// still being read beside it, the scan does not wait for it: it reads the
// stored birthdays and then only the customers found, and the last row is
// the last of the last rows, read first (Table::last).
void scanBirthdays(data::Table& customers, data::Table& settings, const QDate& today,
                   const std::function<void(const BirthdayReminder&)>& remind);

} // namespace customer
