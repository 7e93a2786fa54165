/*
 * Checks the birthday scan against real tables in a temporary folder. A scan test appends
 * customers, fills the settings row, and runs scanBirthdays with a callback that collects the
 * reminders, then looks at the names and at the state the customers table is left in. The last
 * test needs no rows: it compares two ways of reading a birthday text. The fixture methods share
 * the two open tables, so init has to create the files before opening them.
 */
#include "Birthday.h"
#include "DatabaseError.h"
#include "LocaleFormats.h"
#include "Store.h"
#include "Table.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace customer;

namespace {

// The phone is not listed because addCustomers derives it from the name, which lets scanNames
// check that both came from the same row.
struct Customer {
    QString name;
    QString birthday;
};

} // namespace

class tst_Birthday : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scan_data();
    void scan();
    void invalidBirthdayStopsTheScanAndResumesControls();
    void pendingEditIsStoredBeforeTheScan();
    void emptySettingsRowRunsNothing();
    void storedFormReadsAsTheGeneralDate_data();
    void storedFormReadsAsTheGeneralDate();

private:
    void addCustomers(const QList<Customer>& customers);
    void setSettings(double days, bool active);
    QStringList scanNames(const QDate& today, QStringList* daysTexts = nullptr);

    // Declared before the tables so that it is destroyed after them, as members go in reverse
    // order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Table> m_customers;
    std::unique_ptr<data::Table> m_settings;
};

// QtTest calls this before each test function and each data row, so no row sees the customers or
// settings of another.
void tst_Birthday::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
    m_customers.reset(Store::createTable1(nullptr, m_dir->path()));
    m_settings.reset(Store::createTable2(nullptr, m_dir->path()));
    Store::openTables(*m_customers, *m_settings);
}

void tst_Birthday::cleanup()
{
    // The table objects go first, because resetting m_dir deletes the folder that holds their
    // files.
    m_customers.reset();
    m_settings.reset();
    m_dir.reset();
}

// Leaves the last added customer as the current record; pendingEditIsStoredBeforeTheScan edits
// that one without moving. Birthdays are stored as the given text, so impossible dates get in too.
void tst_Birthday::addCustomers(const QList<Customer>& customers)
{
    for (const Customer& customer : customers) {
        m_customers->append();
        m_customers->setAsString(VeriColumn::Isim, customer.name);
        m_customers->setAsString(VeriColumn::Tel1, customer.name + QStringLiteral(" tel"));
        m_customers->setAsString(VeriColumn::DogumGunu, customer.birthday);
        m_customers->post();
    }
}

// Edits the current row instead of appending, so the settings table must already have one when
// this is called.
void tst_Birthday::setSettings(double days, bool active)
{
    m_settings->edit();
    m_settings->setAsFloat(AyarColumn::Gun, days);
    m_settings->setAsBoolean(AyarColumn::Aktif, active);
    m_settings->post();
}

QStringList tst_Birthday::scanNames(const QDate& today, QStringList* daysTexts)
{
    QStringList names;
    scanBirthdays(*m_customers, *m_settings, today, [&](const BirthdayReminder& reminder) {
        names << reminder.name;
        // By default a failed QCOMPARE returns from the lambda alone: the test is marked as
        // failed, but the scan goes on.
        QCOMPARE(reminder.phone, reminder.name + QStringLiteral(" tel"));
        if (daysTexts)
            *daysTexts << reminder.daysText;
    });
    return names;
}

void tst_Birthday::scan_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<double>("days");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("daysText");

    const QDate april15(2026, 4, 15);
    QTest::newRow("today's birthdays") << april15 << 0.0 << true << QString() << QStringList {"Ahmet", "Ayla"}
                                       << "0 Gün sonra!";
    // The day offset is rounded down while the text keeps the fraction: 2.5 from 13 April gives
    // +2, the 15th, and -0.5 from 16 April gives -1, again the 15th.
    QTest::newRow("2.5 is two days ahead")
        << april15.addDays(-2) << 2.5 << true << QString() << QStringList {"Ahmet", "Ayla"} << "2,5 Gün sonra!";
    QTest::newRow("-0.5 is one day back")
        << april15.addDays(1) << -0.5 << true << QString() << QStringList {"Ahmet", "Ayla"} << "-0,5 Gün sonra!";
    // 29 December plus 3 crosses into the next year. Ocak's space-padded " 1. 1.2003" must match
    // as well as "01.01.1990".
    QTest::newRow("3 on 29 December finds 1 January")
        << QDate(2026, 12, 29) << 3.0 << true << QString() << QStringList {"Yılbaşı", "Ocak"} << "3 Gün sonra!";
    QTest::newRow("29 February in a leap year")
        << QDate(2028, 2, 26) << 3.0 << true << QString() << QStringList {"Şubat"} << "3 Gün sonra!";
    // 2027 has no 29 February, so three days after the 26th is 1 March, and Şubat is not reported
    // in its place.
    QTest::newRow("1 March in another year")
        << QDate(2027, 2, 26) << 3.0 << true << QString() << QStringList {"Mart"} << "3 Gün sonra!";
    QTest::newRow("31 December 1899 still matches")
        << QDate(2026, 12, 31) << 0.0 << true << QString() << QStringList {"Aralık", "Eski"} << "0 Gün sonra!";
    // Daha Eski has this very day and month, yet is expected to be passed over. The empty days
    // text is not compared, as no reminder arrives.
    QTest::newRow("30 December 1899 never matches")
        << QDate(2026, 12, 30) << 0.0 << true << QString() << QStringList {} << "";
    QTest::newRow("Aktif false") << april15 << 0.0 << false << QString() << QStringList {} << "";
    // The lower-case pattern finds "Ayla", so the filter ignores case; Ahmet has the same birthday
    // but does not begin with "ay".
    QTest::newRow("the search narrows the scan")
        << april15 << 0.0 << true << QStringLiteral("[Isim]='ay*'") << QStringList {"Ayla"} << "0 Gün sonra!";
}

void tst_Birthday::scan()
{
    QFETCH(QDate, today);
    QFETCH(double, days);
    QFETCH(bool, active);
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QFETCH(QString, daysText);

    addCustomers({{"Ahmet", "15.04.1975"},
                  {"Boş", ""},
                  {"Fatma", "16.04.1975"},
                  {"Ayla", "15.04.2001"},
                  {"Yılbaşı", "01.01.1990"},
                  {"Aralık", "31.12.1990"},
                  {"Şubat", "29.02.1984"},
                  {"Mart", "01.03.1990"},
                  {"Ocak", " 1. 1.2003"},
                  {"Eski", "31.12.1899"},
                  {"Daha Eski", "30.12.1899"}});
    setSettings(days, active);
    if (!filter.isEmpty()) {
        m_customers->setFilter(filter);
        m_customers->setFiltered(true);
    }
    // Counted after the filter is set, since an active scan must end on the last row it could
    // reach: row 11 without a filter.
    const int lastVisible = m_customers->recordCount();

    QStringList daysTexts;
    QCOMPARE(scanNames(today, &daysTexts), expected);
    for (const QString& text : std::as_const(daysTexts))
        QCOMPARE(text, daysText);
    QVERIFY(!m_customers->controlsDisabled());
    if (active)
        QCOMPARE(m_customers->recNo(), lastVisible);
}

// April has 30 days, so the second row throws. Ahmet was reported before it, Ayla is not reached,
// and the table stays on row 2, the offending one.
void tst_Birthday::invalidBirthdayStopsTheScanAndResumesControls()
{
    addCustomers({{"Ahmet", "15.04.1975"}, {"Bozuk", "31.04.1975"}, {"Ayla", "15.04.2001"}});
    setSettings(0, true);
    QStringList names;
    try {
        scanBirthdays(*m_customers, *m_settings, QDate(2026, 4, 15),
                      [&](const BirthdayReminder& reminder) { names << reminder.name; });
        QFAIL("the invalid birthday must stop the scan");
    } catch (const data::DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("'31.04.1975' is not a valid date"));
    }
    QCOMPARE(names, QStringList {"Ahmet"});
    QVERIFY(!m_customers->controlsDisabled());
    QCOMPARE(m_customers->recNo(), 2);
}

void tst_Birthday::pendingEditIsStoredBeforeTheScan()
{
    addCustomers({{"Ahmet", "15.04.1975"}, {"Fatma", "16.04.1975"}});
    setSettings(0, true);
    m_customers->edit();
    m_customers->setAsString(VeriColumn::DogumGunu, QStringLiteral("15.04.1980"));

    // Fatma matches on 15 April only if the unposted change from the 16th reached the table before
    // the rows were read.
    QCOMPARE(scanNames(QDate(2026, 4, 15)), (QStringList {"Ahmet", "Fatma"}));
    QCOMPARE(m_customers->state(), data::Table::State::Browse);

    // A second table object reads what was stored, not what the first one holds in memory.
    std::unique_ptr<data::Table> reopened(Store::createTable1(nullptr, m_dir->path()));
    reopened->open();
    reopened->last();
    QCOMPARE(reopened->asString(VeriColumn::DogumGunu), QStringLiteral("15.04.1980"));
}

void tst_Birthday::emptySettingsRowRunsNothing()
{
    addCustomers({{"Ahmet", "15.04.1975"}});
    m_settings->edit();
    m_settings->setNull(AyarColumn::Gun);
    m_settings->setNull(AyarColumn::Aktif);
    m_settings->post();
    QVERIFY(scanNames(QDate(2026, 4, 15)).isEmpty());
}

// The rows carry no expected result, since the general date reader supplies it. The leap-year rows
// include 1900, which is not one, and 2000, which is.
void tst_Birthday::storedFormReadsAsTheGeneralDate_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"05.04.1975", "29.02.2024", "29.02.2023", "29.02.1900", "29.02.2000",  "31.04.1990",
          "31.12.1899", "30.12.1899", "01.01.1900", "00.01.1990", "32.01.1990",  "15.13.1990",
          "15.00.1990", "05.04.0000", "5.4.1975",   "05.04.75",   " 05.04.1975", "05.04.1975 ",
          "05.04.197a", "05-04-1975", "29.02.",     "05.04.ş97"}) // ten bytes of UTF-8, not ten characters
        QTest::newRow(text) << QString::fromUtf8(text);
}

// The stored form is read by hand from the stored UTF-8 for speed; it must
// give what reading the text as a date gives, refusals included.
void tst_Birthday::storedFormReadsAsTheGeneralDate()
{
    QFETCH(QString, text);
    // Both readers get the same fixed day, so a text without a full year cannot make them differ.
    const QDate today(2026, 6, 15);
    // Stays empty when the general reader refuses the text; the stored-form reader must then throw
    // too.
    std::optional<DayMonth> general;
    try {
        general = scanDayMonth(data::LocaleFormats::parseShortDate(text, today));
    } catch (const data::DatabaseError&) {
    }
    const QByteArray stored = text.toUtf8();
    if (general)
        QCOMPARE(birthdayDayMonth(stored, today), *general);
    else
        QVERIFY_THROWS_EXCEPTION(data::DatabaseError, birthdayDayMonth(stored, today));
}

QTEST_GUILESS_MAIN(tst_Birthday)
#include "tst_Birthday.moc"
