#include "RowConflict.h"
#include "TableFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using data::Table;

// Changes another program commits reach an open table by themselves: from
// another connection to the same file or server, on both engines.
class tst_TableNotices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { TableFixture::addEngines(); }
    void init();
    void cleanup();

    void listFollowsChangesElsewhere_data();
    void listFollowsChangesElsewhere();
    void currentRowDeletedElsewhere();
    void cardShowsValuesChangedElsewhere();
    void changesWaitWhileEditing();
    void rowMovedToShowsChangeElsewhere();
    void saveOverUnseenChangeIsRefused();

private:
    Table& table() const { return m_fixture->table(); }
    QStringList visibleNames() const;
    // Another table on the same store, opened on a connection of its own.
    std::unique_ptr<Table> openOther() const;
    // The card's Tutar after a move to `row`.
    double tutarOnRow(int row) const;
    // Another counter sets Tutar of `row` to 99,5.
    void changeTutarElsewhere(int row) const;

    std::unique_ptr<TableFixture> m_fixture;
};

namespace {

constexpr int NoticeDeadlineMs = 5000;

} // namespace

void tst_TableNotices::init()
{
    TableFixture::useEngineOfRow();
    m_fixture = std::make_unique<TableFixture>(QStringList {"Ali", "Can", "Ece"});
}

void tst_TableNotices::cleanup()
{
    m_fixture.reset();
}

QStringList tst_TableNotices::visibleNames() const
{
    return TableFixture::visibleNames(table());
}

double tst_TableNotices::tutarOnRow(int row) const
{
    table().moveTo(row);
    return table().asFloat(CardColumn::Tutar);
}

void tst_TableNotices::changeTutarElsewhere(int row) const
{
    const std::unique_ptr<Table> other = openOther();
    other->moveTo(row);
    other->setAsString(CardColumn::Tutar, QStringLiteral("99,5"));
    other->post();
}

std::unique_ptr<Table> tst_TableNotices::openOther() const
{
    auto other =
        std::make_unique<Table>(m_fixture->source(), TableFixture::CardTable, table().fields(), CardColumn::Isim);
    other->open();
    return other;
}

// Each row's change is told to a view as that row's own signal, never as a
// change of the whole list.
void tst_TableNotices::listFollowsChangesElsewhere_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("rowSignals");
    QTest::newRow("added") << QString() << "INSERT INTO Kart (Isim) VALUES ('Deniz')"
                           << QStringList {"Ali", "Can", "Ece", "Deniz"} << 1;
    QTest::newRow("added before others") << QString() << "INSERT INTO Kart (Id, Isim) VALUES (-5, 'Öykü')"
                                         << QStringList {"Öykü", "Ali", "Can", "Ece"} << 1;
    QTest::newRow("deleted") << QString() << "DELETE FROM Kart WHERE Isim = 'Can'" << QStringList {"Ali", "Ece"} << 1;
    QTest::newRow("renamed") << QString() << "UPDATE Kart SET Isim = 'Cem' WHERE Isim = 'Can'"
                             << QStringList {"Ali", "Cem", "Ece"} << 1;
    QTest::newRow("other column") << QString() << "UPDATE Kart SET Tutar = 5 WHERE Isim = 'Can'"
                                  << QStringList {"Ali", "Can", "Ece"} << 0;
    QTest::newRow("several at once") << QString()
                                     << "DELETE FROM Kart WHERE Isim <> 'Can'; INSERT INTO Kart (Isim) VALUES ('Işıl')"
                                     << QStringList {"Can", "Işıl"} << 3;
    QTest::newRow("added under a filter") << "[Isim]='ı*'"
                                          << "INSERT INTO Kart (Isim) VALUES ('Işık'); INSERT INTO Kart (Isim) "
                                             "VALUES ('İpek')"
                                          << QStringList {"Işık"} << 1;
    QTest::newRow("renamed into the filter")
        << "[Isim]='c*'"
        << "UPDATE Kart SET Isim = 'Cemal' WHERE Isim = 'Ali'" << QStringList {"Cemal", "Can"} << 1;
    QTest::newRow("renamed out of the filter")
        << "[Isim]='c*'"
        << "UPDATE Kart SET Isim = 'Berk' WHERE Isim = 'Can'" << QStringList {} << 1;
}

void tst_TableNotices::listFollowsChangesElsewhere()
{
    QFETCH(QString, filter);
    QFETCH(QString, sql);
    QFETCH(QStringList, names);
    QFETCH(int, rowSignals);
    if (!filter.isEmpty()) {
        table().setFilter(filter);
        table().setFiltered(true);
    }
    QSignalSpy resets(&table(), &Table::rowsChanged);
    QSignalSpy inserted(&table(), &Table::rowInserted);
    QSignalSpy removed(&table(), &Table::rowRemoved);
    QSignalSpy renamed(&table(), &Table::rowTextChanged);
    QSignalSpy current(&table(), &Table::currentChanged);
    for (const QString& statement : sql.split(QStringLiteral("; ")))
        m_fixture->runElsewhere(statement);

    QTRY_VERIFY_WITH_TIMEOUT(current.count() > 0, NoticeDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(visibleNames(), names, NoticeDeadlineMs);
    QCOMPARE(inserted.count() + removed.count() + renamed.count(), rowSignals);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(table().recordCount(), names.size());
    QCOMPARE(table().state(), Table::State::Browse);
}

// The card that was deleted elsewhere gives way to the next one.
void tst_TableNotices::currentRowDeletedElsewhere()
{
    table().moveTo(1);
    QSignalSpy scrolled(&table(), &Table::afterScroll);
    m_fixture->runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Isim = 'Can'"));
    QTRY_COMPARE_WITH_TIMEOUT(table().recordCount(), 2, NoticeDeadlineMs);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Ece"));
    QCOMPARE(table().recNo(), 2);
    QCOMPARE(scrolled.count(), 1);
}

void tst_TableNotices::cardShowsValuesChangedElsewhere()
{
    table().moveTo(1);
    QCOMPARE(table().asFloat(CardColumn::Tutar), 1234.5);
    const std::unique_ptr<Table> other = openOther();
    other->moveTo(1);
    other->setAsString(CardColumn::Tutar, QStringLiteral("99,5"));
    other->setAsString(CardColumn::Dogum, QStringLiteral("01.02.1990"));
    other->post();
    QTRY_COMPARE_WITH_TIMEOUT(table().asFloat(CardColumn::Tutar), 99.5, NoticeDeadlineMs);
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("01.02.1990"));
    QCOMPARE(table().asFloat(CardColumn::Fark), 99.5 - 2000);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Can"));
}

// A change elsewhere while a card is typed into waits for the edit to end;
// then it comes in, and what was typed is stored.
void tst_TableNotices::changesWaitWhileEditing()
{
    table().edit();
    table().setAsString(CardColumn::Tutar, QStringLiteral("7"));
    const std::unique_ptr<Table> other = openOther();
    other->moveTo(2);
    other->setAsString(CardColumn::Isim, QStringLiteral("Elif"));
    other->post();
    other->append();
    other->setAsString(CardColumn::Isim, QStringLiteral("Fuat"));
    other->post();
    // A third table that is not edited hears of it: so has the edited one by now.
    const std::unique_ptr<Table> third = openOther();
    third->moveTo(2);
    other->moveTo(2);
    other->setAsString(CardColumn::Isim, QStringLiteral("Eda"));
    other->post();
    QTRY_COMPARE_WITH_TIMEOUT(third->asString(CardColumn::Isim), QStringLiteral("Eda"), NoticeDeadlineMs);
    QCOMPARE(visibleNames(), QStringList({"Ali", "Can", "Ece"}));
    QCOMPARE(table().state(), Table::State::Edit);
    QCOMPARE(table().asFloat(CardColumn::Tutar), 7.0);

    table().post();
    QTRY_COMPARE_WITH_TIMEOUT(visibleNames(), QStringList({"Ali", "Can", "Eda", "Fuat"}), NoticeDeadlineMs);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("Ali"));
    QCOMPARE(table().asFloat(CardColumn::Tutar), 7.0);
    QCOMPARE(openOther()->asFloat(CardColumn::Tutar), 7.0);
}

// A row next to the card, read with it before another counter changed it,
// shows the change once its notice has come.
void tst_TableNotices::rowMovedToShowsChangeElsewhere()
{
    QCOMPARE(tutarOnRow(2), 1234.5);
    QCOMPARE(tutarOnRow(0), 1234.5);
    changeTutarElsewhere(2);
    const auto shownOnRow2 = [this] {
        tutarOnRow(0);
        return tutarOnRow(2);
    };
    QTRY_COMPARE_WITH_TIMEOUT(shownOnRow2(), 99.5, NoticeDeadlineMs);
}

// A card that shows a row as it was before another counter changed it (its
// notice not taken in yet) does not save over that change.
void tst_TableNotices::saveOverUnseenChangeIsRefused()
{
    QCOMPARE(tutarOnRow(0), 1234.5);
    QCOMPARE(tutarOnRow(1), 1234.5);
    changeTutarElsewhere(1);
    table().setAsString(CardColumn::Tutar, QStringLiteral("7"));
    QVERIFY_THROWS_EXCEPTION(data::RowConflict, table().post());
    const std::unique_ptr<Table> stored = openOther();
    stored->moveTo(1);
    QCOMPARE(stored->asFloat(CardColumn::Tutar), 99.5);
}

QTEST_GUILESS_MAIN(tst_TableNotices)
#include "tst_TableNotices.moc"
