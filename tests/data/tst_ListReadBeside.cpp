#include "TableFixture.h"

#include "PrefixSearch.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using data::Table;

// A large table opened with its list read beside the program: usable at once
// on its first rows, whole once the list has come, and nothing done
// meanwhile lost. On both engines.
class tst_ListReadBeside : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TableFixture::addEngines(); }
    void init();
    void cleanup();

    void opensOnTheFirstRowsThenTakesInTheWhole();
    void workDuringTheReadIsKept_data();
    void workDuringTheReadIsKept();
    void actionPastTheRowsReadTakesInTheWhole_data();
    void actionPastTheRowsReadTakesInTheWhole();
    void lastReadsTheLastRowsFirst_data();
    void lastReadsTheLastRowsFirst();
    void editIsNotInterruptedByTheWholeList();
    void smallTableOpensWhole();
    void closedDuringTheRead();

private:
    Table& table() const { return *m_table; }
    QStringList visibleNames() const { return TableFixture::visibleNames(table()); }

    std::unique_ptr<TableFixture> m_fixture;
    std::unique_ptr<Table> m_table;
};

namespace {

constexpr int Customers = 250;
// More than a table shows before its list has come.
constexpr int ShownAtOnce = 100;
constexpr int DeadlineMs = 10000;

QString nameOf(int customer)
{
    return QStringLiteral("Kişi %1").arg(customer, 3, 10, QLatin1Char('0'));
}

QStringList customerNames(int count)
{
    QStringList names;
    for (int customer = 1; customer <= count; ++customer)
        names << nameOf(customer);
    return names;
}

} // namespace

void tst_ListReadBeside::init()
{
    TableFixture::useEngineOfRow();
    m_fixture = std::make_unique<TableFixture>(customerNames(Customers));
    m_table = m_fixture->cardTable();
    m_table->setListReadBeside(true);
}

void tst_ListReadBeside::cleanup()
{
    m_table.reset();
    m_fixture.reset();
}

void tst_ListReadBeside::opensOnTheFirstRowsThenTakesInTheWhole()
{
    table().open();
    QVERIFY(!table().listComplete());
    QCOMPARE(visibleNames(), customerNames(ShownAtOnce));
    QCOMPARE(table().asString(CardColumn::Isim), nameOf(1));
    QCOMPARE(table().asFloat(CardColumn::Tutar), 1234.5);
    QSignalSpy completed(&table(), &Table::listCompleted);
    QSignalSpy resets(&table(), &Table::rowsChanged);

    QTRY_VERIFY_WITH_TIMEOUT(table().listComplete(), DeadlineMs);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(resets.count(), 1);
    QCOMPARE(visibleNames(), customerNames(Customers));
    QCOMPARE(table().recNo(), 1);
    QCOMPARE(table().asString(CardColumn::Isim), nameOf(1));
}

namespace {

enum class Work { Renamed, Added, Deleted, ChangedElsewhere, Searched };

} // namespace

// Done at once after opening, before the list can have come; the whole list
// then holds it, whether the worker's read saw it or not.
void tst_ListReadBeside::workDuringTheReadIsKept_data()
{
    QTest::addColumn<Work>("work");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("search"); // what the list then shows begins with it
    QTest::newRow("renamed") << Work::Renamed << "Yeni" << QString();
    QTest::newRow("added") << Work::Added << "Zeynep" << QString();
    QTest::newRow("deleted") << Work::Deleted << nameOf(2) << QString();
    QTest::newRow("changed elsewhere") << Work::ChangedElsewhere << nameOf(1) << QString();
    QTest::newRow("searched") << Work::Searched << nameOf(200) << "Kişi 2";
}

void tst_ListReadBeside::workDuringTheReadIsKept()
{
    QFETCH(Work, work);
    QFETCH(QString, current);
    QFETCH(QString, search);
    table().open();
    QVERIFY(!table().listComplete());
    switch (work) {
    case Work::Renamed:
        table().setAsString(CardColumn::Isim, current);
        table().post();
        break;
    case Work::Added:
        table().append();
        table().setAsString(CardColumn::Isim, current);
        table().post();
        break;
    case Work::Deleted: table().remove(); break;
    case Work::ChangedElsewhere:
        m_fixture->runElsewhere(QStringLiteral("UPDATE Kart SET Isim = 'Öteki' WHERE Id = 200"));
        break;
    case Work::Searched:
        data::PrefixSearch::apply(table(), CardColumn::Isim, search);
        QCOMPARE(table().recordCount(), 51); // none of them among the first rows
        break;
    }

    QTRY_VERIFY_WITH_TIMEOUT(table().listComplete(), DeadlineMs);
    const QStringList stored = m_fixture->storedNames();
    QStringList expected;
    for (const QString& name : stored)
        if (name.startsWith(search))
            expected << name;
    QTRY_COMPARE_WITH_TIMEOUT(visibleNames(), expected, DeadlineMs);
    QCOMPARE(table().asString(CardColumn::Isim), current);
    QCOMPARE(table().state(), Table::State::Browse);
}

namespace {

using Action = std::function<void(Table&)>;

} // namespace

Q_DECLARE_METATYPE(Action)

// Each action needs rows the window has not read yet. The list is handed over
// only through the event loop, which does not run here: right after open it
// is still coming, however fast the worker was.
void tst_ListReadBeside::actionPastTheRowsReadTakesInTheWhole_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("recordCount");
    QTest::newRow("search") << Action([](Table& t) {
        data::PrefixSearch::apply(t, CardColumn::Isim, QStringLiteral("Kişi 2"));
    }) << nameOf(200) << 1 << 51;
    QTest::newRow("next from the last row read") << Action([](Table& t) {
        t.moveTo(ShownAtOnce - 1);
        t.next();
    }) << nameOf(ShownAtOnce + 1) << ShownAtOnce + 1
                                                 << Customers;
    QTest::newRow("first from the last rows read") << Action([](Table& t) {
        t.last();
        t.first();
    }) << nameOf(1) << 1 << Customers;
    QTest::newRow("prior from the first of the last rows read") << Action([](Table& t) {
        t.last();
        t.moveTo(0);
        t.prior();
    }) << nameOf(Customers - ShownAtOnce) << Customers - ShownAtOnce
                                                                << Customers;
    QTest::newRow("move past the rows read")
        << Action([](Table& t) { t.moveTo(149); }) << nameOf(150) << 150 << Customers;
    QTest::newRow("append") << Action([](Table& t) {
        t.append();
        t.setAsString(CardColumn::Isim, QStringLiteral("Zeynep"));
        t.post();
    }) << "Zeynep" << Customers + 1
                            << Customers + 1;
    QTest::newRow("every row's text") << Action([](Table& t) {
        t.forEachText(CardColumn::Isim, [](int, QUtf8StringView) {});
    }) << nameOf(1) << 1 << Customers;
}

void tst_ListReadBeside::actionPastTheRowsReadTakesInTheWhole()
{
    QFETCH(Action, action);
    QFETCH(QString, current);
    QFETCH(int, recNo);
    QFETCH(int, recordCount);
    table().open();
    QVERIFY(!table().listComplete());
    QSignalSpy completed(&table(), &Table::listCompleted);

    action(table());
    QCOMPARE(table().asString(CardColumn::Isim), current);
    QCOMPARE(table().recNo(), recNo);
    QCOMPARE(table().recordCount(), recordCount);
    QVERIFY(table().listComplete());
    // The hand-over the worker queued finds the list taken in already.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(completed.count(), 1);
    QCOMPARE(table().recordCount(), recordCount);
}

// A row being edited keeps its place: the list waits for the edit to end.
void tst_ListReadBeside::editIsNotInterruptedByTheWholeList()
{
    table().open();
    table().setAsString(CardColumn::Isim, QStringLiteral("Yeni"));
    table().completeList();
    QVERIFY(!table().listComplete());
    QCOMPARE(table().state(), Table::State::Edit);
    QCOMPARE(table().recordCount(), ShownAtOnce);

    table().last();
    QCOMPARE(table().asString(CardColumn::Isim), nameOf(Customers));
    QCOMPARE(m_fixture->storedNames().first(), QStringLiteral("Yeni"));
    table().first();
    QVERIFY(table().listComplete());
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Yeni"));
}

void tst_ListReadBeside::lastReadsTheLastRowsFirst_data()
{
    QTest::addColumn<bool>("savedBefore");
    QTest::newRow("as opened") << false;
    QTest::newRow("a save before") << true;
}

// Last does not wait for the list: the last rows stand in the first ones'
// place, the cursor on the last of them, and a Next finds the end there. The
// whole list then comes beside them, the cursor kept on the same row, with
// the saves made before and after.
void tst_ListReadBeside::lastReadsTheLastRowsFirst()
{
    QFETCH(bool, savedBefore);
    table().open();
    if (savedBefore) {
        table().setAsString(CardColumn::Isim, QStringLiteral("Yeni"));
        table().post();
    }
    table().last();
    QVERIFY(!table().listComplete());
    QVERIFY(table().listReachesEnd());
    QCOMPARE(table().asString(CardColumn::Isim), nameOf(Customers));
    QCOMPARE(table().viewFilterFieldText(0), nameOf(Customers - ShownAtOnce + 1));
    table().next();
    QVERIFY(table().eof());
    QVERIFY(!table().listComplete());
    table().setAsString(CardColumn::Isim, QStringLiteral("Son"));
    table().post();

    QTRY_VERIFY_WITH_TIMEOUT(table().listComplete(), DeadlineMs);
    QCOMPARE(table().recordCount(), Customers);
    QCOMPARE(table().recNo(), Customers);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Son"));
    QCOMPARE(table().viewFilterFieldText(0), savedBefore ? QStringLiteral("Yeni") : nameOf(1));
}

void tst_ListReadBeside::smallTableOpensWhole()
{
    TableFixture small(customerNames(ShownAtOnce - 1));
    std::unique_ptr<Table> whole = small.cardTable();
    whole->setListReadBeside(true);
    QSignalSpy completed(whole.get(), &Table::listCompleted);
    whole->open();
    QVERIFY(whole->listComplete());
    QCOMPARE(whole->recordCount(), ShownAtOnce - 1);
    QCOMPARE(completed.count(), 0);
}

// The worker is stopped with the table; nothing comes after.
void tst_ListReadBeside::closedDuringTheRead()
{
    table().open();
    QSignalSpy completed(&table(), &Table::listCompleted);
    table().close();
    table().open();
    QTRY_VERIFY_WITH_TIMEOUT(table().listComplete(), DeadlineMs);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(visibleNames(), customerNames(Customers));
}

QTEST_GUILESS_MAIN(tst_ListReadBeside)
#include "tst_ListReadBeside.moc"
