/*
 * Checks what a TableGridModel tells its view when the table beneath it moves, is edited, is
 * filtered or is changed by another connection. The tests bring the table to a starting point,
 * attach signal spies where signals are counted, make one change and compare the rows told with
 * the rows expected. Moves and edits may tell only the rows they touch, a filter resets the model
 * only if its rows differ, and a change from elsewhere arrives as a single row. Along the way a
 * QAbstractItemModelTester checks that the signals and the model's contents agree.
 */
#include "PrefixSearch.h"
#include "TableFixture.h"
#include "TableGridModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

using dbcontrols::TableGridModel;
using State = data::Table::State;

namespace {

using Step = std::function<void(data::Table&)>;

// Thirty cards, so that a signal over the whole list shows.
QStringList thirtyNames()
{
    QStringList names;
    // Two padded digits make row N show "Ad N", and the prefix "Ad 1" fits exactly ten names, "Ad
    // 10" to "Ad 19".
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("Ad %1").arg(i, 2, 10, QChar(u'0'));
    return names;
}

} // namespace

// Lets a Step be a column of test data. Qt wants this macro outside any namespace.
Q_DECLARE_METATYPE(Step)

class tst_TableGridModel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changeTellsOnlyTheRowsItTouches_data();
    void changeTellsOnlyTheRowsItTouches();
    void indicatorMarksTheCurrentRowOnly();
    void listChangesResetToTheNewRows();
    void searchKeyResetsOnlyWhenTheRowsChange_data();
    void searchKeyResetsOnlyWhenTheRowsChange();
    void changeElsewhereTellsItsRow_data();
    void changeElsewhereTellsItsRow();
    void endOfTheRowsReadFetchesTheWholeList();

private:
    data::Table& table() const { return m_fixture->table(); }
    // Every row a data or row-header change signal covered since the spies were made.
    QList<int> rowsTold() const;
    QStringList shownNames() const;

    std::unique_ptr<TableFixture> m_fixture;
    std::unique_ptr<TableGridModel> m_model;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    // Both spies are null until a test makes them, and rowsTold() reads both, so a test has to
    // make the two before calling it.
    std::unique_ptr<QSignalSpy> m_dataSpy;
    std::unique_ptr<QSignalSpy> m_markSpy;
};

void tst_TableGridModel::init()
{
    m_fixture = std::make_unique<TableFixture>(thirtyNames());
    m_model = std::make_unique<TableGridModel>(&table(), CardColumn::Isim, CardColumn::Isim);
    m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(),
                                                          QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void tst_TableGridModel::cleanup()
{
    // Spies and tester are attached to the model, and the model reads the fixture's table, so they
    // go in this order.
    m_dataSpy.reset();
    m_markSpy.reset();
    m_tester.reset();
    m_model.reset();
    m_fixture.reset();
}

QList<int> tst_TableGridModel::rowsTold() const
{
    // The set merges rows told more than once and sorts them, so tests compare which rows were
    // told and not how often or in what order.
    std::set<int> rows;
    // dataChanged carries the top left and bottom right index, and every row between them counts:
    // a signal from row 0 to row 29 gives all thirty rows and fails the comparison.
    for (const QList<QVariant>& signal : *m_dataSpy)
        for (int row = signal[0].toModelIndex().row(); row <= signal[1].toModelIndex().row(); ++row)
            rows.insert(row);
    // rowMarkChanged carries a single row as its first argument.
    for (const QList<QVariant>& signal : *m_markSpy)
        rows.insert(signal[0].toInt());
    return {rows.cbegin(), rows.cend()};
}

QStringList tst_TableGridModel::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_model->rowCount(); ++row)
        names << m_model->index(row, 0).data().toString();
    return names;
}

void tst_TableGridModel::changeTellsOnlyTheRowsItTouches_data()
{
    // "before" runs unwatched, "change" is what the spies see, and "told" lists the expected rows
    // in ascending order, as rowsTold() gives them.
    QTest::addColumn<Step>("before");
    QTest::addColumn<Step>("change");
    QTest::addColumn<QList<int>>("told");
    const Step nothing = [](data::Table&) {};
    const Step onRow20 = [](data::Table& t) { t.moveTo(20); };
    // Leaves row 20 with a name typed but not posted.
    const Step editingRow20 = [](data::Table& t) {
        t.moveTo(20);
        t.setAsString(CardColumn::Isim, QStringLiteral("Zeki"));
    };
    // The table starts on row 0, so the move tells the row that loses the mark and the row that
    // gets it, but none of the 19 between.
    QTest::newRow("far move") << nothing << Step([](data::Table& t) { t.moveTo(20); }) << QList<int> {0, 20};
    QTest::newRow("next") << onRow20 << Step([](data::Table& t) { t.next(); }) << QList<int> {20, 21};
    QTest::newRow("last") << onRow20 << Step([](data::Table& t) { t.last(); }) << QList<int> {20, 29};
    QTest::newRow("typing enters editing")
        << onRow20 << Step([](data::Table& t) { t.setAsString(CardColumn::Isim, QStringLiteral("Zeki")); })
        << QList<int> {20};
    // The model shows only Isim, yet its row must be told: its mark changes from browsing to
    // editing.
    QTest::newRow("another column edited")
        << onRow20 << Step([](data::Table& t) { t.setAsString(CardColumn::Dogum, QStringLiteral("01.02.2003")); })
        << QList<int> {20};
    QTest::newRow("post") << editingRow20 << Step([](data::Table& t) { t.post(); }) << QList<int> {20};
    QTest::newRow("cancel") << editingRow20 << Step([](data::Table& t) { t.cancel(); }) << QList<int> {20};
    // Row 20 is told for the post and for losing the mark, row 19 for getting it.
    QTest::newRow("move posts the edit") << editingRow20 << Step([](data::Table& t) { t.prior(); })
                                         << QList<int> {19, 20};
}

// A move or an edit costs the view the rows it touches, however long the list.
void tst_TableGridModel::changeTellsOnlyTheRowsItTouches()
{
    QFETCH(Step, before);
    QFETCH(Step, change);
    QFETCH(QList<int>, told);
    // Runs before the spies are made, so that its own signals are not counted.
    before(table());
    m_dataSpy = std::make_unique<QSignalSpy>(m_model.get(), &QAbstractItemModel::dataChanged);
    m_markSpy = std::make_unique<QSignalSpy>(m_model.get(), &TableGridModel::rowMarkChanged);
    // A reset sends no dataChanged and would not show in rowsTold(), so it is counted separately.
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    change(table());
    QCOMPARE(rowsTold(), told);
    QCOMPARE(resets.count(), 0);
}

// What the view repaints for the rows told is right: the mark moves with the
// current row and shows the state, the edited name shows while pending.
void tst_TableGridModel::indicatorMarksTheCurrentRowOnly()
{
    // Goes through all rows and lists each one that has a mark, so a mark left behind on the old
    // row shows up as a second entry.
    const auto marks = [this] {
        QStringList shown;
        for (int row = 0; row < m_model->rowCount(); ++row)
            if (const QString mark = m_model->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
                !mark.isEmpty())
                shown << QStringLiteral("%1 %2").arg(row).arg(mark);
        return shown;
    };
    // The triangle stands for browsing, "I" for editing and "*" for a new row.
    QCOMPARE(marks(), QStringList {"0 \u25b8"});
    table().moveTo(5);
    QCOMPARE(marks(), QStringList {"5 \u25b8"});
    table().setAsString(CardColumn::Isim, QStringLiteral("Zeki"));
    QCOMPARE(marks(), QStringList {"5 I"});
    QCOMPARE(m_model->index(5, 0).data().toString(), QStringLiteral("Zeki"));
    table().post();
    QCOMPARE(marks(), QStringList {"5 \u25b8"});
    table().append();
    // Rows 0 to 29 are taken, so the new row is 30, and row 5 has lost its mark.
    QCOMPARE(marks(), QStringList {"30 *"});
}

// A filter, a new row and a delete change the list: the view is given it anew.
void tst_TableGridModel::listChangesResetToTheNewRows()
{
    data::PrefixSearch::apply(table(), CardColumn::Isim, QStringLiteral("Ad 1"));
    QCOMPARE(shownNames(),
             QStringList({"Ad 10", "Ad 11", "Ad 12", "Ad 13", "Ad 14", "Ad 15", "Ad 16", "Ad 17", "Ad 18", "Ad 19"}));
    // Rows count within the filtered list: row 3 is "Ad 13", and after the delete "Ad 14" moves up
    // into its place.
    table().moveTo(3);
    table().remove();
    QCOMPARE(m_model->rowCount(), 9);
    QCOMPARE(m_model->index(3, 0).data().toString(), QStringLiteral("Ad 14"));
    // The new row goes in before the current one, so it becomes row 3 and its name is still empty.
    table().insert();
    QCOMPARE(m_model->rowCount(), 10);
    QCOMPARE(m_model->index(3, 0).data().toString(), QString());
    // The unposted row is given up before the filter goes, which leaves 29: the thirty cards less
    // the one deleted.
    table().cancel();
    data::PrefixSearch::apply(table(), CardColumn::Isim, QString());
    QCOMPARE(m_model->rowCount(), 29);
}

void tst_TableGridModel::searchKeyResetsOnlyWhenTheRowsChange_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    // Counts only the resets caused by the second text, not by the one already applied.
    QTest::addColumn<int>("resets");
    QTest::addColumn<int>("rows");
    // From every row to the first letter: only turning the filter on changes them.
    QTest::newRow("first letter") << QString() << "A" << 1 << 30;
    QTest::newRow("narrower") << "A"
                              << "Ad 1" << 1 << 10;
    // The search ignores case, so both texts pick the same ten rows and the view must not be
    // disturbed.
    QTest::newRow("same rows, other case") << "ad 1"
                                           << "AD 1" << 0 << 10;
    // The empty text turns the filter off: the whole list at once, without
    // the lone star it gives passing over every name first.
    QTest::newRow("emptied") << "Ad 1" << QString() << 1 << 30;
}

// A keystroke in the search box costs the grid a reset only where the rows change.
void tst_TableGridModel::searchKeyResetsOnlyWhenTheRowsChange()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(int, resets);
    QFETCH(int, rows);
    data::PrefixSearch::apply(table(), CardColumn::Isim, before);
    // Made between the two searches, so that setting up the first filter is not counted.
    QSignalSpy resetSpy(m_model.get(), &QAbstractItemModel::modelReset);
    data::PrefixSearch::apply(table(), CardColumn::Isim, typed);
    QCOMPARE(resetSpy.count(), resets);
    QCOMPARE(m_model->rowCount(), rows);
}

void tst_TableGridModel::changeElsewhereTellsItsRow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("signal");
    QTest::addColumn<int>("row");
    // The row and name that must be current afterwards. Each case starts on row 20, "Ad 20".
    QTest::addColumn<QString>("current");
    // A row above the current one goes: the same card stays current but is now row 19.
    QTest::newRow("deleted before the current row") << "DELETE FROM Kart WHERE Isim = 'Ad 05'"
                                                    << "removed" << 5 << "19 Ad 20";
    // The current card itself goes: the row number stays 20 and the next card, "Ad 21", takes its
    // place.
    QTest::newRow("current row deleted") << "DELETE FROM Kart WHERE Isim = 'Ad 20'"
                                         << "removed" << 20 << "20 Ad 21";
    // Goes in behind the thirty cards as row 30, so the current row does not shift.
    QTest::newRow("added") << "INSERT INTO Kart (Isim) VALUES ('Yeni')"
                           << "inserted" << 30 << "20 Ad 20";
    // With Id 0 the card comes before all others, which pushes the current one from row 20 to 21.
    QTest::newRow("added first") << "INSERT INTO Kart (Id, Isim) VALUES (0, 'Önce')"
                                 << "inserted" << 0 << "21 Ad 20";
    // The new name is shorter, but the card keeps its place: one row changes, and none is inserted
    // or removed.
    QTest::newRow("renamed") << "UPDATE Kart SET Isim = 'Ad 3' WHERE Isim = 'Ad 03'"
                             << "changed" << 3 << "20 Ad 20";
}

// A change another program made reaches the view as its one row (the model
// tester checks each), and the mark stays on the current card.
void tst_TableGridModel::changeElsewhereTellsItsRow()
{
    QFETCH(QString, sql);
    QFETCH(QString, signal);
    QFETCH(int, row);
    QFETCH(QString, current);
    table().moveTo(20);
    // Taken before the change, because the wait below ends as soon as the names shown differ from
    // these.
    const QStringList before = shownNames();
    m_dataSpy = std::make_unique<QSignalSpy>(m_model.get(), &QAbstractItemModel::dataChanged);
    m_markSpy = std::make_unique<QSignalSpy>(m_model.get(), &TableGridModel::rowMarkChanged);
    QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(m_model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m_model.get(), &QAbstractItemModel::rowsRemoved);
    m_fixture->runElsewhere(sql);
    // The change is noticed while the event loop runs, not when runElsewhere() returns, hence the
    // wait of up to five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(shownNames() != before, 5000);

    QCOMPARE(resets.count(), 0);
    // rowsInserted and rowsRemoved carry parent, first and last row. One signal for row 5 gives
    // {5, 5}; a second signal would add two more numbers and fail the comparison.
    const auto rowsOf = [](const QSignalSpy& spy) {
        QList<int> rows;
        for (const QList<QVariant>& s : spy)
            rows << s[1].toInt() << s[2].toInt();
        return rows;
    };
    const QList<int> rowSpan {row, row};
    QCOMPARE(rowsOf(inserted), signal == "inserted" ? rowSpan : QList<int>());
    QCOMPARE(rowsOf(removed), signal == "removed" ? rowSpan : QList<int>());
    // Asks only that the row is among those told, since other rows may be told along with it.
    if (signal == "changed")
        QVERIFY(rowsTold().contains(row));
    const int currentRow = table().viewCurrentRow();
    QCOMPARE(QStringLiteral("%1 %2").arg(currentRow).arg(shownNames()[currentRow]), current);
    QCOMPARE(m_model->headerData(currentRow, Qt::Vertical, Qt::DisplayRole).toString(), QStringLiteral("\u25b8"));
}

// A grid scrolled to the end of the rows read while the list is still coming
// takes in the whole list, as Qt's views ask of a model filled lazily.
void tst_TableGridModel::endOfTheRowsReadFetchesTheWholeList()
{
    QStringList names;
    for (int i = 0; i < 250; ++i)
        names << QStringLiteral("Ad %1").arg(i, 3, 10, QChar(u'0'));
    // A list of its own, as thirty names are too few to be read in parts. It is declared before
    // the table and the model that use it, so it outlives both.
    const TableFixture large(names);
    const std::unique_ptr<data::Table> beside = large.cardTable();
    beside->setListReadBeside(true);
    beside->open();
    TableGridModel model(beside.get(), CardColumn::Isim, CardColumn::Isim);
    QCOMPARE(model.rowCount(), 100);
    QVERIFY(model.canFetchMore({}));

    // Made only after the checks on the first 100 rows, because the tester itself calls
    // fetchMore() when it starts.
    const QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.fetchMore({});
    QCOMPARE(model.rowCount(), 250);
    QCOMPARE(model.index(249, 0).data().toString(), QStringLiteral("Ad 249"));
    // Must turn false once all rows are in, or a view would go on asking for more.
    QVERIFY(!model.canFetchMore({}));
}

QTEST_MAIN(tst_TableGridModel)
#include "tst_TableGridModel.moc"
