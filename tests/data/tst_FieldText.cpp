/*
 * Drives FieldText with one column definition at a time: typed text, numbers and truths go in, the
 * resulting QVariant comes out, and it is read back as text, number or bytes. The rows of each
 * _data method supply the column kind and the expected reading, and the test of the same name runs
 * once for each row. Today's date is passed in, so that no result depends on the clock. The
 * remaining tests cover rejected input, two-digit years and which values count as empty.
 */
#include "ErrorOf.h"
#include "FieldText.h"

#include <QTest>

using namespace data;

// Text written into a column and read back: what a control shows after the
// user types, for every kind of column.
class tst_FieldText : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void rejected_data();
    void rejected();
    void twoDigitYearFollowsToday();
    void numbersAndTruths_data();
    void numbersAndTruths();
    void textThatIsNoNumber();
    void emptyValuesAreTheSame_data();
    void emptyValuesAreTheSame();
};

void tst_FieldText::roundTrip_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The "kind" column is declared as int, and QTest insists that each streamed value has its
    // column's type, so the enum is converted here and cast back in the test.
    const auto kind = [](FieldKind k) { return int(k); };
    QTest::newRow("string cut to size") << kind(FieldKind::String) << 3 << "Ahmet"
                                        << "Ahm";
    // The emoji takes two UTF-16 units, 1 and 2, after the 'a' at 0. A cut at 2 would leave half a
    // surrogate pair, so the whole pair goes and only "a" remains.
    QTest::newRow("string keeps a pair whole") << kind(FieldKind::String) << 2 << "a😀b"
                                               << "a";
    QTest::newRow("memo keeps blanks") << kind(FieldKind::Memo) << 0 << "  "
                                       << "  ";
    // Blanks around the number are dropped, and an amount is shown with two decimals, while the
    // float below loses its trailing zero.
    QTest::newRow("amount") << kind(FieldKind::Currency) << 0 << " 1234,5 "
                            << "1234,50";
    QTest::newRow("float") << kind(FieldKind::Float) << 0 << "2,50"
                           << "2,5";
    // Blanks alone are no value in a number column, though the memo above keeps them as text.
    QTest::newRow("blank number is empty") << kind(FieldKind::Float) << 0 << "   "
                                           << "";
    QTest::newRow("boolean any case") << kind(FieldKind::Boolean) << 0 << " TRUE "
                                      << "True";
    QTest::newRow("date") << kind(FieldKind::Date) << 0 << "5.4.1975"
                          << "05.04.1975";
    QTest::newRow("blob as UTF-8") << kind(FieldKind::Blob) << 0 << "Işık"
                                   << "Işık";
    QTest::newRow("empty text") << kind(FieldKind::String) << 10 << ""
                                << "";
}

void tst_FieldText::roundTrip()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    const FieldDef field {QStringLiteral("F"), FieldKind(kind), size};
    const QVariant value = FieldText::fromText(field, typed, QDate(2026, 3, 1));
    QCOMPARE(FieldText::toText(value, field.kind), shown);
    // Empty text must be stored as an invalid QVariant, not as an empty string: "" in a string
    // column and "   " in a float column both give no value, while the two blanks of the memo are
    // a valid one.
    QCOMPARE(value.isValid(), !shown.isEmpty());
}

void tst_FieldText::rejected_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << int(FieldKind::Currency) << "12a"
                            << "'12a', 'F' alanı için geçerli bir sayı değil";
    QTest::newRow("boolean") << int(FieldKind::Boolean) << "evet"
                             << "'evet' is not a valid boolean value for field 'F'";
    // Well formed, but February 2020 ended on the 29th. Unlike the other two messages, this one
    // does not name the field.
    QTest::newRow("date") << int(FieldKind::Date) << "31.02.2020"
                          << "'31.02.2020' is not a valid date";
}

void tst_FieldText::rejected()
{
    QFETCH(int, kind);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // The {} is a null QDate: no row here has a two-digit year that would need today to place it.
    QCOMPARE(support::errorOf([&] {
                 FieldText::fromText({QStringLiteral("F"), FieldKind(kind)}, typed, {});
             }),
             message);
}

void tst_FieldText::twoDigitYearFollowsToday()
{
    const FieldDef date {QStringLiteral("F"), FieldKind::Date};
    // The century comes from the date passed in. The same "80" is 1980 seen from 2026, where 2080
    // lies 54 years ahead, and 2080 seen from 2040, where it is only 40 years ahead.
    QCOMPARE(FieldText::fromText(date, QStringLiteral("01.01.80"), QDate(2026, 3, 1)).toDate(), QDate(1980, 1, 1));
    QCOMPARE(FieldText::fromText(date, QStringLiteral("01.01.80"), QDate(2040, 3, 1)).toDate(), QDate(2080, 1, 1));
}

// A number or a truth written into each kind of column, and read back as a
// number and as text.
void tst_FieldText::numbersAndTruths_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("written"); // a double or a bool
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    const auto kind = [](FieldKind k) { return int(k); };
    QTest::newRow("amount") << kind(FieldKind::Currency) << QVariant(-12.5) << -12.5 << "-12,50";
    QTest::newRow("true as amount") << kind(FieldKind::Currency) << QVariant(true) << 1.0 << "1,00";
    // A boolean column keeps only the truth of the number, so 2.0 reads back as 1, not 2.
    QTest::newRow("number as boolean") << kind(FieldKind::Boolean) << QVariant(2.0) << 1.0 << "True";
    QTest::newRow("zero as boolean") << kind(FieldKind::Boolean) << QVariant(0.0) << 0.0 << "False";
    QTest::newRow("number as text") << kind(FieldKind::String) << QVariant(2.5) << 2.5 << "2,5";
    QTest::newRow("truth as text") << kind(FieldKind::String) << QVariant(false) << 0.0 << "False";
}

void tst_FieldText::numbersAndTruths()
{
    QFETCH(int, kind);
    QFETCH(QVariant, written);
    QFETCH(double, number);
    QFETCH(QString, text);
    // Size 10 leaves room for the longest text written into a string column here, "False", so
    // nothing is cut.
    const FieldDef field {QStringLiteral("F"), FieldKind(kind), 10};
    const QDate today(2026, 3, 1);
    // The type held by the variant picks the writer, which is why the rows wrap their values as
    // QVariant(true) or QVariant(2.0).
    const QVariant value = written.typeId() == QMetaType::Bool
                               ? FieldText::fromBoolean(field, written.toBool(), today)
                               : FieldText::fromNumber(field, written.toDouble(), today);
    QCOMPARE(FieldText::toText(value, field.kind), text);
    // A truth in a string column is stored as the word "False", which is no number, so reading it
    // back as one is left out for that row.
    if (written.typeId() != QMetaType::Bool || field.kind != FieldKind::String)
        QCOMPARE(FieldText::toNumber(value, field.kind), number);
    // Bytes are the UTF-8 of the shown text, not the memory of the value: -12.5 as an amount gives
    // the six bytes of "-12,50".
    QCOMPARE(FieldText::toBytes(value, field.kind), text.toUtf8());
}

void tst_FieldText::textThatIsNoNumber()
{
    // A missing value reads as 0, while text that is present but not numeric throws.
    QCOMPARE(FieldText::toNumber(QVariant(), FieldKind::String), 0.0);
    QCOMPARE(support::errorOf([] { FieldText::toNumber(QStringLiteral("Işık"), FieldKind::String); }),
             QStringLiteral("'Işık' geçerli bir sayı değil"));
}

void tst_FieldText::emptyValuesAreTheSame_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("same");
    // QVariant(QString()) is a valid variant holding a null string, so comparing validity alone
    // would tell these two apart.
    QTest::newRow("none and empty text") << QVariant() << QVariant(QString()) << true;
    QTest::newRow("none and no bytes") << QVariant() << QVariant(QByteArray()) << true;
    // Zero and false are real values and must stay distinct from none; otherwise a change from
    // nothing to 0 would look like no change.
    QTest::newRow("none and zero") << QVariant() << QVariant(0.0) << false;
    QTest::newRow("none and false") << QVariant() << QVariant(false) << false;
    QTest::newRow("equal text") << QVariant(QStringLiteral("a")) << QVariant(QStringLiteral("a")) << true;
}

void tst_FieldText::emptyValuesAreTheSame()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, same);
    QCOMPARE(FieldText::sameValue(a, b), same);
}

QTEST_GUILESS_MAIN(tst_FieldText)
#include "tst_FieldText.moc"
