/*
 * Checks the Turkish number and date formats in both directions: doubles and dates written as
 * text, and typed text parsed back. The two parsers report bad input differently, which shapes
 * their tests: parseNumber returns an empty optional, while parseShortDate throws a DatabaseError.
 * Dates are parsed against a fixed today of 1 June 2026, which places two-digit years.
 */
#include "DatabaseError.h"
#include "LocaleFormats.h"

#include <QTest>

using namespace data;

class tst_LocaleFormats : public QObject {
    Q_OBJECT
private slots:
    void amounts_data();
    void amounts();
    void parseNumber_data();
    void parseNumber();
    void parseShortDate_data();
    void parseShortDate();
    void invalidShortDate_data();
    void invalidShortDate();
    void dateAndNumberCharacters();
};

void tst_LocaleFormats::amounts_data()
{
    // One value in three forms: currency has the lira sign, grouping points and two decimals,
    // plain has two decimals without groups, and general shows the decimals the value has.
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("general");
    QTest::newRow("grouped") << 1234.5 << "₺1.234,50"
                             << "1234,50"
                             << "1234,5";
    // The minus stands before the lira sign, not between it and the digits.
    QTest::newRow("negative") << -12.5 << "-₺12,50"
                              << "-12,50"
                              << "-12,5";
    QTest::newRow("zero") << 0.0 << "₺0,00"
                          << "0,00"
                          << "0";
    // Two decimals turn -0.001 into zero, and the minus must go with it: "-0,00" would be wrong.
    // The general form does not round here and keeps its sign.
    QTest::newRow("rounds to zero") << -0.001 << "₺0,00"
                                    << "0,00"
                                    << "-0,001";
    QTest::newRow("whole") << 3.0 << "₺3,00"
                           << "3,00"
                           << "3";
    QTest::newRow("million") << 1234567.891 << "₺1.234.567,89"
                             << "1234567,89"
                             << "1234567,891";
}

void tst_LocaleFormats::amounts()
{
    QFETCH(double, value);
    QFETCH(QString, currency);
    QCOMPARE(LocaleFormats::currency(value), currency);
    QFETCH(QString, plain);
    QCOMPARE(LocaleFormats::plainAmount(value), plain);
    QFETCH(QString, general);
    QCOMPARE(LocaleFormats::generalNumber(value), general);
}

void tst_LocaleFormats::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("comma") << "2,5" << true << 2.5;
    QTest::newRow("blanks") << "  12 " << true << 12.0;
    QTest::newRow("signs and exponent") << "-1,5e2" << true << -150.0;
    QTest::newRow("leading comma") << ",5" << true << 0.5;
    // The meaning of a point depends on whether a comma is present. Alone it is the decimal sign,
    // so "12.50" is 12.5; in the next row the comma takes that part and the point only groups.
    QTest::newRow("point alone is decimal") << "12.50" << true << 12.5;
    QTest::newRow("point beside a comma groups") << "1.250,00" << true << 1250.0;
    QTest::newRow("millions") << "-1.250.000,5" << true << -1250000.5;
    QTest::newRow("grouped without decimals") << "1.250," << true << 1250.0;
    QTest::newRow("letters") << "12a" << false << 0.0;
    // Digits between a grouping point and the comma must come in threes.
    QTest::newRow("group of two") << "1.25,00" << false << 0.0;
    QTest::newRow("point after the comma") << "1,250.00" << false << 0.0;
    // Without a comma a point can only be the decimal sign, and there cannot be two.
    QTest::newRow("two points alone") << "1.250.000" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
}

void tst_LocaleFormats::parseNumber()
{
    QFETCH(QString, text);
    const std::optional<double> number = LocaleFormats::parseNumber(text);
    QFETCH(bool, valid);
    QCOMPARE(number.has_value(), valid);
    QFETCH(double, value);
    // In the invalid rows the 0.0 only fills the column and is not compared.
    if (number)
        QCOMPARE(*number, value);
}

void tst_LocaleFormats::parseShortDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("full") << "15.04.1975" << QDate(1975, 4, 15);
    QTest::newRow("one digit day and month") << "5.4.1975" << QDate(1975, 4, 5);
    QTest::newRow("blanks") << " 05 . 04 .1975 " << QDate(1975, 4, 5);
    QTest::newRow("two-digit 00") << "01.01.00" << QDate(2000, 1, 1);
    // Two-digit years fall in the hundred years from 1976 to 2075 when today is in 2026: 75
    // becomes 2075, and 76 in the next row becomes 1976.
    QTest::newRow("two-digit 75") << "01.01.75" << QDate(2075, 1, 1);
    QTest::newRow("two-digit 76") << "01.01.76" << QDate(1976, 1, 1);
    QTest::newRow("two-digit 99") << "01.01.99" << QDate(1999, 1, 1);
    QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29);
    // Four digits are taken as they stand, so 0075 is the year 75 and not 2075.
    QTest::newRow("year as written") << "01.01.0075" << QDate(75, 1, 1);
    // As long as a full dd.mm.yyyy date, so length alone does not show that the day has one digit.
    QTest::newRow("ten characters with a blank day digit") << " 5.04.1975" << QDate(1975, 4, 5);
    QTest::newRow("tabs and no-break spaces") << "\t5.\u00A004\u00A0.1975\n" << QDate(1975, 4, 5);
}

void tst_LocaleFormats::parseShortDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(LocaleFormats::parseShortDate(text, QDate(2026, 6, 1)), date);
}

void tst_LocaleFormats::invalidShortDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no leap day") << "29.02.2023";
    QTest::newRow("month 13") << "01.13.2000";
    // Blanks around a part are dropped, which leaves the three digits 197, and a year needs two or
    // four.
    QTest::newRow("blank year digit") << "15.04.197 ";
    QTest::newRow("one-digit year") << "15.04.7";
    QTest::newRow("blank day") << "  .04.1975";
    QTest::newRow("slashes") << "15/04/1975";
    QTest::newRow("two parts") << "15.04";
    QTest::newRow("empty") << "";
    // The last separator opens a fourth, empty part.
    QTest::newRow("four parts") << "15.04.1975.";
    QTest::newRow("leading separator") << ".15.04.1975";
    QTest::newRow("three-digit day") << "015.04.1975";
    QTest::newRow("three-digit year") << "15.04.197";
    QTest::newRow("five-digit year") << "15.04.19750";
    QTest::newRow("blank inside a part") << "1 5.04.1975";
    QTest::newRow("sign") << "+5.04.1975";
    QTest::newRow("ten characters with a blank year digit") << "15.04.19 5";
    QTest::newRow("letter") << "15.O4.1975";
    // Unicode counts these as decimal digits too, so a check such as QChar::isDigit would let them
    // through.
    QTest::newRow("non-ASCII digits") << "15.04.\u0661\u0669";
    QTest::newRow("day zero") << "00.04.1975";
    // QDate has no year 0.
    QTest::newRow("year zero") << "15.04.0000";
}

void tst_LocaleFormats::invalidShortDate()
{
    QFETCH(QString, text);
    try {
        LocaleFormats::parseShortDate(text, QDate(2026, 6, 1));
        // Reached only when the parser returned a date without throwing.
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        // The message quotes the text as typed, with its blanks: "15.04.197 " keeps the one at its
        // end.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid date").arg(text));
    }
}

void tst_LocaleFormats::dateAndNumberCharacters()
{
    QCOMPARE(LocaleFormats::shortDate(QDate(1975, 4, 5)), QStringLiteral("05.04.1975"));
    QVERIFY(LocaleFormats::isNumberCharacter(u','));
    QVERIFY(LocaleFormats::isNumberCharacter(u'.'));
    // A blank is not a number character, although parseNumber accepts blanks around a number.
    QVERIFY(!LocaleFormats::isNumberCharacter(u' '));
}

QTEST_GUILESS_MAIN(tst_LocaleFormats)
#include "tst_LocaleFormats.moc"
