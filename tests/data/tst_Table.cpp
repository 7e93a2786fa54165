/*
 * Takes a Table through editing, moving, deleting, filtering and conflicts with a second counter,
 * with the whole set run for each engine that addEngines lists. init builds a new fixture and
 * records six of the table's signals by name in m_events, so a test compares the order of events
 * as one list. Tests fill the table with addNames, act on it, then check its state, its events and
 * what is stored. The conflict tests open a second Table on the same cards, save or delete through
 * it, and catch the RowConflict that the first one throws.
 */
#include "PrefixSearch.h"
#include "RowConflict.h"
#include "TableFixture.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

using data::DatabaseError;
using data::RowConflict;
using data::Table;

namespace {

// Writes a fixed text into one column when asked, and counts refreshes.
class FakeControl : public data::DataLink {
public:
    // Registers with the table, which from then on calls recordChanged and updateData.
    FakeControl(Table& table, QString field) : m_table(table), m_field(std::move(field)) { table.addLink(this); }
    // The controls are locals of a test while the table lives until cleanup, so they must
    // unregister or the table would keep a dangling pointer.
    ~FakeControl() override { m_table.removeLink(this); }
    void recordChanged() override { ++refreshes; }
    void updateData() override
    {
        // The exchange empties pendingText before setAsString runs, so a text is written once even
        // if the write throws.
        if (!pendingText.isEmpty())
            m_table.setAsString(m_field, std::exchange(pendingText, QString()));
    }
    QString pendingText;
    int refreshes = 0;

private:
    Table& m_table;
    QString m_field;
};

// Returns a copy of the conflict, or nothing if the action ends normally. Other exceptions pass
// through, so they can't be taken for a save without conflict.
std::optional<RowConflict> conflictOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RowConflict& conflict) {
        return conflict;
    }
    return std::nullopt;
}

// Another counter saves `text` into `field` of its current row.
void saveElsewhere(Table& other, const QString& field, const QString& text)
{
    // Works on the row where `other` stands: the first after opening, unless the caller has moved
    // it.
    other.edit();
    other.setAsString(field, text);
    other.post();
}

} // namespace

class tst_Table : public QObject {
    Q_OBJECT
private slots:
    // Data made here is global to the class: each test runs once per engine, and its own data rows
    // are repeated for each.
    void initTestCase_data() { TableFixture::addEngines(); }
    void init();
    void cleanup();

    void appendAndPostEvents();
    void editOnNoVisibleRowInserts_data();
    void editOnNoVisibleRowInserts();
    void editWhileEditingDoesNothing();
    void postAndCancelOutsideEditing();
    void writingTheStoredValueChangesNothing_data();
    void writingTheStoredValueChangesNothing();
    void implicitPostAndCancelOnMove_data();
    void implicitPostAndCancelOnMove();
    void controlsWriteBeforeMoveAndPost();
    void deleteCases_data();
    void deleteCases();
    void deleteOnEmptyThrows();
    void insertBeforeCurrent();
    void sizeCuts_data();
    void sizeCuts();
    void calculatedDifference_data();
    void calculatedDifference();
    void floatRejected();
    void filter_data();
    void filter();
    void filterSettlesPendingEdit();
    void walkWithControlsSuspended();
    void textOfEveryVisibleRow();
    void textReadEndedByItsVisit();
    void saveMeetsChangeElsewhere_data();
    void saveMeetsChangeElsewhere();
    void sameValueStoredInAnotherForm();
    void saveOverCatchesAThirdChange();
    void dropMineShowsStored();
    void deleteAfterChangeElsewhere_data();
    void deleteAfterChangeElsewhere();
    void saveRowDeletedElsewhere_data();
    void saveRowDeletedElsewhere();

private:
    void addNames(const QStringList& names);
    QStringList visibleNames() const;
    QString storedText(int row, const QString& field) const;
    std::unique_ptr<Table> refuseSave();
    // Valid from init to cleanup, while the fixture exists.
    Table& table() const { return m_fixture->table(); }

    std::unique_ptr<TableFixture> m_fixture;
    // Names of the signals in the order they came. Tests compare the whole list, so an extra
    // signal fails as well as a missing one.
    QStringList m_events;
};

void tst_Table::init()
{
    // Picks the engine of the current global data row, before the fixture is built.
    TableFixture::useEngineOfRow();
    m_fixture = std::make_unique<TableFixture>();
    m_events.clear();
    const std::pair<void (Table::*)(), const char*> events[] = {
        {&Table::afterInsert, "insert"}, {&Table::afterEdit, "edit"},     {&Table::afterPost, "post"},
        {&Table::afterCancel, "cancel"}, {&Table::afterDelete, "delete"}, {&Table::afterScroll, "scroll"},
    };
    // The lambda holds its own copy of the name, since the loop variable is gone by the time a
    // signal comes.
    for (const auto& [signal, name] : events)
        connect(&table(), signal, this, [this, name = QString::fromLatin1(name)] { m_events << name; });
}

void tst_Table::cleanup()
{
    // Ends the fixture here and not in the next init: the assignment there builds the new one
    // first, so two would exist side by side.
    m_fixture.reset();
}

// Posts the names one by one, so they stand in this order by Id. Afterwards the table is on its
// first row and the events of the set-up are gone; tests count on both.
void tst_Table::addNames(const QStringList& names)
{
    for (const QString& name : names) {
        table().append();
        table().setAsString(CardColumn::Isim, name);
        table().post();
    }
    table().first();
    m_events.clear();
}

QStringList tst_Table::visibleNames() const
{
    return TableFixture::visibleNames(table());
}

// What another connection reads in `field` of the row at `row`.
QString tst_Table::storedText(int row, const QString& field) const
{
    // A table opened now shows what has reached storage, not what the table under test holds in
    // memory. `row` counts from 0 as in moveTo, while recNo counts from 1.
    const std::unique_ptr<Table> reader = m_fixture->openCardTable();
    reader->moveTo(row);
    return reader->asString(field);
}

// Ahmet's birthday edited here and saved elsewhere meanwhile: the save here
// is refused. Returns the other counter.
std::unique_ptr<Table> tst_Table::refuseSave()
{
    addNames({"Ahmet"});
    std::unique_ptr<Table> other = m_fixture->openCardTable();
    // The edit starts while the birthday is still empty. The other counter's 17.04.1975 comes
    // after that, so the post finds a value this user has not seen.
    table().edit();
    table().setAsString(CardColumn::Dogum, QStringLiteral("16.04.1975"));
    saveElsewhere(*other, CardColumn::Dogum, QStringLiteral("17.04.1975"));
    // QFAIL would return without a value, which this function can't do. qFail marks the failure
    // and goes on to the return.
    if (!conflictOf([&] { table().post(); }))
        QTest::qFail("the save was not refused", __FILE__, __LINE__);
    // The table under test is left in editing with 16.04.1975 typed, while 17.04.1975 is stored.
    return other;
}

void tst_Table::appendAndPostEvents()
{
    QSignalSpy rows(&table(), &Table::rowsChanged);
    table().append();
    QCOMPARE(m_events, QStringList({"insert", "scroll"}));
    QCOMPARE(table().state(), Table::State::Insert);
    // -1 marks a row not saved yet. It counts in viewRowCount but not in recordCount, so the two
    // differ by one until the post.
    QCOMPARE(table().recNo(), -1);
    QCOMPARE(table().recordCount(), 0);
    QCOMPARE(table().viewRowCount(), 1);
    QCOMPARE(rows.count(), 1);

    table().setAsString(CardColumn::Isim, QStringLiteral("Ahmet"));
    table().post();
    // The post adds no second scroll: the row was current already.
    QCOMPARE(m_events, QStringList({"insert", "scroll", "post"}));
    QCOMPARE(table().state(), Table::State::Browse);
    QCOMPARE(table().recNo(), 1);
    QCOMPARE(table().recordCount(), 1);
    QVERIFY(table().asFloat(CardColumn::Id) > 0);
}

void tst_Table::editOnNoVisibleRowInserts_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("filter");
    QTest::newRow("empty table") << QStringList() << QString();
    QTest::newRow("filter leaves none") << QStringList({"Ahmet"}) << "[Isim]='z*'";
}

// With no visible row there is nothing to edit, so edit() begins a new row instead. The table may
// be empty or just filtered empty.
void tst_Table::editOnNoVisibleRowInserts()
{
    QFETCH(QStringList, names);
    addNames(names);
    QFETCH(QString, filter);
    // setFilter sets the rule and setFiltered switches it on; it takes both to hide Ahmet.
    if (!filter.isEmpty()) {
        table().setFilter(filter);
        table().setFiltered(true);
    }
    m_events.clear();
    table().edit();
    QCOMPARE(m_events, QStringList({"insert", "scroll"}));
    QCOMPARE(table().state(), Table::State::Insert);
}

void tst_Table::editWhileEditingDoesNothing()
{
    addNames({"Ahmet"});
    table().edit();
    QCOMPARE(m_events, QStringList({"edit"}));
    table().setAsString(CardColumn::Dogum, QStringLiteral("15.04.1975"));
    // The second edit() must not read the row again, or the typed birthday and the modified mark
    // would be lost.
    table().edit();
    QCOMPARE(m_events, QStringList({"edit"}));
    QVERIFY(table().modified());
}

void tst_Table::postAndCancelOutsideEditing()
{
    addNames({"Ahmet"});
    // Outside editing post() is an error, while cancel() does nothing and sends no event.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().post());
    table().cancel();
    QVERIFY(m_events.isEmpty());
}

void tst_Table::writingTheStoredValueChangesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<QString>("written");
    QTest::newRow("same name") << CardColumn::Isim << "Ahmet Bey"
                               << "Ahmet Bey";
    // Empty text over a field with nothing stored counts as the same value.
    QTest::newRow("empty text over nothing") << CardColumn::Not << ""
                                             << "";
    // Both texts are the number 12.5, so the comparison must go by value; by text they would
    // differ.
    QTest::newRow("amount written otherwise") << CardColumn::Tutar << "12,5"
                                              << "12,50";
    QTest::newRow("date written otherwise") << CardColumn::Tarih << "05.04.1975"
                                            << "5.4.1975";
}

// A control committing the text it was shown: no editing while browsing,
// and nothing to post while editing.
void tst_Table::writingTheStoredValueChangesNothing()
{
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, written);
    addNames({"Ahmet"});
    if (!stored.isEmpty()) {
        // No edit() is needed here: writing a different value while browsing starts the editing by
        // itself. The checks below show that an equal value doesn't.
        table().setAsString(field, stored);
        table().post();
    }
    m_events.clear();
    table().setAsString(field, written);
    QCOMPARE(table().state(), Table::State::Browse);
    QVERIFY(m_events.isEmpty());

    table().edit();
    table().setAsString(field, written);
    QVERIFY(!table().modified());
    table().next();
    // Nothing was changed, so the move cancels. There is no scroll, as the table has a single row.
    QCOMPARE(m_events, QStringList({"edit", "cancel"}));
}

void tst_Table::implicitPostAndCancelOnMove_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("stored");
    QTest::newRow("changed row is posted") << true << QStringList({"edit", "post", "scroll"}) << "Ahmet Bey";
    QTest::newRow("unchanged row is cancelled") << false << QStringList({"edit", "cancel", "scroll"}) << "Ahmet";
}

void tst_Table::implicitPostAndCancelOnMove()
{
    addNames({"Ahmet", "Fatma"});
    table().edit();
    QFETCH(bool, change);
    if (change)
        table().setAsString(CardColumn::Isim, QStringLiteral("Ahmet Bey"));
    table().next();
    QFETCH(QStringList, events);
    // The row is settled before the move, so post or cancel comes ahead of scroll.
    QCOMPARE(m_events, events);
    QCOMPARE(table().recNo(), 2);
    QFETCH(QString, stored);
    QCOMPARE(m_fixture->storedNames().first(), stored);
}

void tst_Table::controlsWriteBeforeMoveAndPost()
{
    addNames({"Ahmet", "Fatma"});
    FakeControl birthday(table(), CardColumn::Dogum);
    FakeControl fee(table(), CardColumn::Tutar);
    table().edit();
    birthday.pendingText = QStringLiteral("15.04.1975");
    fee.pendingText = QStringLiteral("12,5");
    // next() first lets both controls write their text, then posts once, then moves. Posting first
    // would leave out what was still in the controls.
    table().next();
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    table().first();
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("15.04.1975"));
    QCOMPARE(table().asFloat(CardColumn::Tutar), 12.5);

    // A rejected value stops the move: the row stays in editing, unmoved.
    table().edit();
    // setAsString throws inside updateData, and the error comes out through next() before anything
    // is posted or moved.
    fee.pendingText = QStringLiteral("12a");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().next());
    QCOMPARE(table().state(), Table::State::Edit);
    QCOMPARE(table().recNo(), 1);
}

void tst_Table::deleteCases_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QString>("currentAfter");
    const QStringList ds {"delete", "scroll"};
    QTest::newRow("middle: the next row") << 1 << "browse" << ds << QStringList({"A", "C"}) << "C";
    QTest::newRow("last: the new last row") << 2 << "browse" << ds << QStringList({"A", "B"}) << "B";
    // The changed name goes with the row, so neither a post nor a cancel is sent.
    QTest::newRow("editing: no post, no cancel") << 0 << "edit" << ds << QStringList({"B", "C"}) << "B";
    // A row not yet saved can't be deleted. remove() just drops it, and B, before which it stood,
    // is current again.
    QTest::newRow("inserting: cancels the new row")
        << 1 << "insert" << QStringList({"cancel"}) << QStringList({"A", "B", "C"}) << "B";
}

void tst_Table::deleteCases()
{
    addNames({"A", "B", "C"});
    QFETCH(int, current);
    table().moveTo(current);
    QFETCH(QString, mode);
    if (mode == u"edit") {
        table().edit();
        table().setAsString(CardColumn::Isim, QStringLiteral("changed"));
    } else if (mode == u"insert") {
        table().insert();
        table().setAsString(CardColumn::Isim, QStringLiteral("new"));
    }
    m_events.clear();
    table().remove();
    QFETCH(QStringList, events);
    QCOMPARE(m_events, events);
    QCOMPARE(table().state(), Table::State::Browse);
    QFETCH(QStringList, namesAfter);
    QCOMPARE(m_fixture->storedNames(), namesAfter);
    // The rows in the view must be those in storage, in the same order.
    QCOMPARE(visibleNames(), m_fixture->storedNames());
    QFETCH(QString, currentAfter);
    QCOMPARE(table().asString(CardColumn::Isim), currentAfter);
}

void tst_Table::deleteOnEmptyThrows()
{
    // A table that was empty from the start and one emptied by a delete must refuse alike.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().remove());
    addNames({"A"});
    table().remove();
    QVERIFY(table().isEmpty());
    QCOMPARE(table().recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().remove());
}

void tst_Table::insertBeforeCurrent()
{
    addNames({"A", "B", "C"});
    table().moveTo(1);
    table().insert();
    // The new row takes position 1 and pushes B to 2 until it is posted.
    QCOMPARE(table().viewCurrentRow(), 1);
    QCOMPARE(table().recNo(), -1);
    table().setAsString(CardColumn::Isim, QStringLiteral("X"));
    QCOMPARE(visibleNames(), QStringList({"A", "X", "B", "C"}));
    table().post();
    // Once saved, the row stands in the table's own order: by Id, at the end.
    QCOMPARE(visibleNames(), QStringList({"A", "B", "C", "X"}));
    // The current row follows X from position 1 to the end, so recNo is 4 and not 2.
    QCOMPARE(table().recNo(), 4);
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("X"));
}

void tst_Table::sizeCuts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("kept");
    QTest::newRow("name") << CardColumn::Isim << 10;
    QTest::newRow("birthday") << CardColumn::Dogum << 10;
    QTest::newRow("memo: no size") << CardColumn::Not << 30;
}

void tst_Table::sizeCuts()
{
    QFETCH(QString, field);
    QFETCH(int, kept);
    // In UTF-8 each ş takes two bytes. A cut at 10 bytes would keep 5 letters; the size counts
    // characters, so 10 stay.
    const QString text = QString(30, u'ş');
    table().append();
    table().setAsString(field, text);
    table().post();
    QCOMPARE(table().asString(field), text.left(kept));
    table().first();
    QCOMPARE(table().asString(field).size(), kept);
}

void tst_Table::calculatedDifference_data()
{
    QTest::addColumn<QString>("tutar");
    QTest::addColumn<QString>("sayi");
    QTest::addColumn<double>("fark");
    // Fark is Tutar less Sayi: 100 - 40.5 = 59.5. An empty amount counts as zero, so 1234.5 less
    // nothing stays 1234.5.
    QTest::newRow("positive") << "100"
                              << "40,5" << 59.5;
    QTest::newRow("negative") << "40"
                              << "100" << -60.0;
    QTest::newRow("both empty") << ""
                                << "" << 0.0;
    QTest::newRow("first only") << "1234,5"
                                << "" << 1234.5;
}

void tst_Table::calculatedDifference()
{
    addNames({"Ahmet"});
    table().edit();
    QFETCH(QString, tutar);
    table().setAsString(CardColumn::Tutar, tutar);
    QFETCH(QString, sayi);
    table().setAsString(CardColumn::Sayi, sayi);
    QFETCH(double, fark);
    QCOMPARE(table().asFloat(CardColumn::Fark), fark); // follows before the post
    table().post();
    table().close();
    table().open();
    QCOMPARE(table().asFloat(CardColumn::Fark), fark); // and after reading the row again
    // Fark is 0 with both fields empty, yet Tutar itself must stay NULL and not become 0. The
    // QByteArray makes this a comparison of texts; two char pointers would compare addresses.
    QCOMPARE(table().isNull(CardColumn::Tutar), QTest::currentDataTag() == QByteArray("both empty"));
}

void tst_Table::floatRejected()
{
    addNames({"Ahmet"});
    table().edit();
    // A good value first, so the last check can show that the refused one left it in place.
    table().setAsString(CardColumn::Tutar, QStringLiteral("10"));
    try {
        table().setAsString(CardColumn::Tutar, QStringLiteral("12a"));
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), QStringLiteral("'12a', 'Tutar' alanı için geçerli bir sayı değil"));
    }
    QCOMPARE(table().asFloat(CardColumn::Tutar), 10.0);
}

void tst_Table::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("a") << "a" << QStringList({"Ahmet", "ayşe", "a*bc", "ab"});
    QTest::newRow("apostrophe") << "O'N" << QStringList({"O'Neil"});
    // A star typed by the user is plain text: it finds "a*bc" but neither "ab" nor "Ahmet".
    QTest::newRow("star is literal") << "a*b" << QStringList({"a*bc"});
    // The Turkish pairs are i with İ and ı with I, so "i" must not find Işık.
    QTest::newRow("i finds İ") << "i" << QStringList({"İsmail"});
    QTest::newRow("ı finds I") << "ı" << QStringList({"Işık"});
    QTest::newRow("capitals fold") << "AYŞ" << QStringList({"ayşe"});
    QTest::newRow("ş finds Ş") << "ş" << QStringList({"Şükrü"});
    QTest::newRow("no match") << "z" << QStringList();
    QTest::newRow("empty text: all rows")
        << "" << QStringList({"Ahmet", "ayşe", "Fatma", "O'Neil", "İsmail", "Işık", "a*bc", "ab", "Şükrü"});
}

void tst_Table::filter()
{
    addNames({"Ahmet", "ayşe", "Fatma", "O'Neil", "İsmail", "Işık", "a*bc", "ab", "Şükrü"});
    QFETCH(QString, text);
    // Takes the text as typed, quotes and stars included, and switches the filter on itself.
    data::PrefixSearch::apply(table(), CardColumn::Isim, text);
    QFETCH(QStringList, kept);
    QCOMPARE(visibleNames(), kept);
    QCOMPARE(table().recordCount(), kept.size());
    // recNo is 0 when no row is visible, unlike the -1 of a new row.
    QCOMPARE(table().recNo(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty())
        QCOMPARE(table().asString(CardColumn::Isim), kept.first());
}

void tst_Table::filterSettlesPendingEdit()
{
    addNames({"Ahmet", "ayşe", "Fatma"});
    // Fatma, the row the coming filter hides. Her edit has to be saved while she is still in view.
    table().moveTo(2);
    m_events.clear();
    table().edit();
    table().setAsString(CardColumn::Dogum, QStringLiteral("15.04.1975"));
    // Setting the rule settles the edit at once, even though the filter isn't switched on yet.
    table().setFilter(QStringLiteral("[Isim]='a*'"));
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    QCOMPARE(table().state(), Table::State::Browse);
    table().setFiltered(true);
    QCOMPARE(table().recordCount(), 2);
    table().setFiltered(false);
    table().last();
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("15.04.1975"));

    // The filter takes the form [Field]='text' and no general SQL condition.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().setFilter(QStringLiteral("Isim LIKE 'a%'")));
}

void tst_Table::walkWithControlsSuspended()
{
    const QStringList names {"Ahmet", "ayşe", "Fatma", "Ali"};
    for (int i = 0; i < names.size(); ++i) {
        table().append();
        table().setAsString(CardColumn::Isim, names[i]);
        // The day is the row's number, so the walk also shows that each birthday is read from the
        // same row as its name.
        table().setAsString(CardColumn::Dogum, QStringLiteral("0%1.04.1975").arg(i + 1));
        table().post();
    }
    table().setFilter(QStringLiteral("[Isim]='a*'"));
    table().setFiltered(true);
    FakeControl control(table(), CardColumn::Dogum);

    table().first();
    // From here the table holds back the refreshes of its links; enableControls makes up for all
    // the moves with a single one.
    table().disableControls();
    QStringList seen;
    // On the last visible row next() sets eof and stays there. Fatma is passed over, so 03.04.1975
    // is not in the list.
    while (!table().eof()) {
        seen << table().asString(CardColumn::Isim) + u' ' + table().asString(CardColumn::Dogum);
        table().next();
    }
    QCOMPARE(control.refreshes, 0);
    table().enableControls();
    QCOMPARE(control.refreshes, 1);
    QCOMPARE(seen, QStringList({"Ahmet 01.04.1975", "ayşe 02.04.1975", "Ali 04.04.1975"}));
    QCOMPARE(table().recNo(), 3); // left on the last visible row
}

// One read of a column without moving: the filter respected, NULL and a row
// deleted elsewhere but still listed read as empty, and text that the
// server's copy form escapes reads as stored.
void tst_Table::textOfEveryVisibleRow()
{
    const QList<QPair<QString, QString>> cards {{"Ahmet", "01.04.1975"}, {"ayşe", "a\tb\\c\nd"},
                                                {"Fatma", "03.04.1975"}, {"Anıl", ""},
                                                {"Ali", "05.04.1975"},   {"Aslı", "06.04.1975"}};
    for (const auto& [name, birthday] : cards) {
        table().append();
        table().setAsString(CardColumn::Isim, name);
        table().setAsString(CardColumn::Dogum, birthday);
        table().post();
    }
    table().setFilter(QStringLiteral("[Isim]='a*'"));
    table().setFiltered(true);
    // Off the first row, so the check of recNo at the end would notice a read that moves the
    // table.
    table().moveTo(1);
    // The table isn't told of this, so Ali keeps his place in its list.
    m_fixture->runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Isim = 'Ali'"));

    QStringList seen;
    table().forEachText(CardColumn::Dogum, [&](int position, QUtf8StringView text) {
        // A string view owns no text, so it is turned into a string before it is kept.
        seen << QString::number(position) + u' ' + text.toString();
    });
    // Positions count visible rows without gaps: Anıl at 2 has no birthday and Ali at 3 is gone,
    // yet both are visited, so Aslı stays at 4.
    QCOMPARE(seen, QStringList({"0 01.04.1975", "1 a\tb\\c\nd", "2 ", "3 ", "4 06.04.1975"}));
    QCOMPARE(table().recNo(), 2);
}

// What the visit throws ends the read and comes out as it was thrown; the
// table goes on working (on a server, its connection is free again).
void tst_Table::textReadEndedByItsVisit()
{
    addNames({"Ahmet", "Fatma", "Ali"});
    int visits = 0;
    try {
        table().forEachText(CardColumn::Isim, [&](int, QUtf8StringView) {
            ++visits;
            throw DatabaseError(QStringLiteral("'x' is not a valid date"));
        });
        QFAIL("the visit's error was lost");
    } catch (const DatabaseError& error) {
        QCOMPARE(error.message(), QStringLiteral("'x' is not a valid date"));
    }
    // Three rows could be visited; the error at the first must stop the rest.
    QCOMPARE(visits, 1);
    table().last();
    table().setAsString(CardColumn::Dogum, QStringLiteral("16.04.1975"));
    table().post();
    QCOMPARE(storedText(2, CardColumn::Dogum), QStringLiteral("16.04.1975"));
}

void tst_Table::saveMeetsChangeElsewhere_data()
{
    QTest::addColumn<QString>("myField");
    QTest::addColumn<QString>("myText");
    QTest::addColumn<QString>("theirField");
    QTest::addColumn<QString>("theirText");
    QTest::addColumn<bool>("refused");
    using namespace CardColumn;
    QTest::newRow("same column: refused") << Dogum << "16.04.1975" << Dogum << "17.04.1975" << true;
    // Both users want the same value, so there is nothing to ask.
    QTest::newRow("same column, same value: written") << Dogum << "16.04.1975" << Dogum << "16.04.1975" << false;
    QTest::newRow("other column: both kept") << Dogum << "16.04.1975" << Not << "onların notu" << false;
    // Sayi is typed here and Tutar comes from the other counter, so Fark must become 500 - 100 =
    // 400 although 500 was not entered in this table.
    QTest::newRow("amounts: the balance follows both") << Sayi << "100" << Tutar << "500,00" << false;
    QTest::newRow("name elsewhere: the list shows it") << Not << "benim notum" << Isim << "Ahmet Bey" << false;
}

// Two counters on one customer: a save writes only what its user changed,
// and only over the values its user saw.
void tst_Table::saveMeetsChangeElsewhere()
{
    addNames({"Ahmet", "Fatma"});
    const std::unique_ptr<Table> elsewhere = m_fixture->openCardTable();
    QFETCH(QString, myField);
    QFETCH(QString, myText);
    // The edit begins before the other save, so the values seen here are the old ones.
    table().edit();
    table().setAsString(myField, myText);
    QFETCH(QString, theirField);
    QFETCH(QString, theirText);
    saveElsewhere(*elsewhere, theirField, theirText);

    const std::optional<RowConflict> conflict = conflictOf([&] { table().post(); });
    QFETCH(bool, refused);
    QCOMPARE(conflict.has_value(), refused);
    if (refused) {
        QCOMPARE(conflict->kind(), RowConflict::Kind::ChangedElsewhere);
        QCOMPARE(conflict->fields(), QStringList({myField}));
        // Both values, for the question: what the user typed and what is stored now.
        QCOMPARE(conflict->changed().constFirst().mine.toString(), myText);
        QCOMPARE(conflict->changed().constFirst().stored.toString(), theirText);
        QVERIFY2(conflict->message().contains(QStringLiteral("“Ahmet”")), qPrintable(conflict->message()));
        QCOMPARE(table().state(), Table::State::Edit);
        QCOMPARE(table().asString(myField), myText);
        // The refused save wrote nothing: the other counter's value is still stored.
        QCOMPARE(storedText(0, myField), theirText);
        return;
    }
    QCOMPARE(storedText(0, myField), myText);
    QCOMPARE(storedText(0, theirField), theirText);
    // The card shows both changes, and what follows from them.
    QCOMPARE(table().asString(myField), myText);
    QCOMPARE(table().asString(theirField), theirText);
    QCOMPARE(table().asFloat(CardColumn::Fark), table().asFloat(CardColumn::Tutar) - table().asFloat(CardColumn::Sayi));
    // In the last data row the name was changed elsewhere, so the list has to take it over too.
    QCOMPARE(visibleNames(), m_fixture->storedNames());
}

// A value another program wrote again in another form is the same value:
// SQLite keeps a blob in a text column as given, and SQL would not find it
// equal to the text.
void tst_Table::sameValueStoredInAnotherForm()
{
    addNames({"Ahmet"});
    table().setAsString(CardColumn::Dogum, QStringLiteral("15.04.1975"));
    table().post();
    // Starts the edit with the birthday seen as text. The update that follows changes at most its
    // form in storage, so the post must go through.
    table().setAsString(CardColumn::Dogum, QStringLiteral("16.04.1975"));
    m_fixture->runElsewhere(m_fixture->source().onServer()
                                ? QStringLiteral("UPDATE Kart SET Dogum = '15.04.1975'")
                                : QStringLiteral("UPDATE Kart SET Dogum = CAST('15.04.1975' AS BLOB)"));
    table().post();
    QCOMPARE(storedText(0, CardColumn::Dogum), QStringLiteral("16.04.1975"));
}

// Saving over the other's change starts from what the conflict found: a
// change made after it is caught again.
void tst_Table::saveOverCatchesAThirdChange()
{
    const std::unique_ptr<Table> other = refuseSave();

    saveElsewhere(*other, CardColumn::Dogum, QStringLiteral("18.04.1975"));
    // postOver expects the 17.04.1975 that the first conflict found. It meets 18.04.1975, so it is
    // refused as well and writes nothing.
    QVERIFY(conflictOf([&] { table().postOver(); }));
    QCOMPARE(storedText(0, CardColumn::Dogum), QStringLiteral("18.04.1975"));

    m_events.clear();
    // The second refusal has made 18.04.1975 the expected value, and that is what is stored, so
    // this one writes.
    table().postOver();
    QCOMPARE(m_events, QStringList({"post"}));
    QCOMPARE(storedText(0, CardColumn::Dogum), QStringLiteral("16.04.1975"));
    QCOMPARE(table().state(), Table::State::Browse);
}

void tst_Table::dropMineShowsStored()
{
    // The returned table is let go at once; its save is already stored.
    refuseSave();

    m_events.clear();
    table().cancelToStored();
    QCOMPARE(m_events, QStringList({"cancel"}));
    QCOMPARE(table().state(), Table::State::Browse);
    // The birthday was empty when the edit began. Going back to that would hide the other
    // counter's save, so the stored value is shown.
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("17.04.1975"));
    QCOMPARE(storedText(0, CardColumn::Dogum), QStringLiteral("17.04.1975"));
}

void tst_Table::deleteAfterChangeElsewhere_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("otherDeletes");
    QTest::newRow("changed elsewhere: asks, and shows it") << false << false;
    QTest::newRow("changed elsewhere while editing: asks, the edit stays") << true << false;
    QTest::newRow("deleted elsewhere: just leaves the list") << false << true;
}

void tst_Table::deleteAfterChangeElsewhere()
{
    addNames({"A", "B", "C"});
    table().moveTo(1);
    // Read before the other counter saves, so that the table holds B with an empty birthday and
    // remove() can tell that it has changed.
    QCOMPARE(table().asString(CardColumn::Dogum), QString()); // the card shows the row
    QFETCH(bool, editing);
    if (editing) {
        table().edit();
        table().setAsString(CardColumn::Not, QStringLiteral("benim notum"));
    }
    const std::unique_ptr<Table> other = m_fixture->openCardTable();
    other->moveTo(1);
    QFETCH(bool, otherDeletes);
    if (otherDeletes)
        other->remove();
    else
        saveElsewhere(*other, CardColumn::Dogum, QStringLiteral("17.04.1975"));

    m_events.clear();
    // A changed row raises the question. For a row already deleted there is nothing left to lose,
    // so remove() goes on without one.
    const std::optional<RowConflict> conflict = conflictOf([&] { table().remove(); });
    QCOMPARE(conflict.has_value(), !otherDeletes);
    if (conflict) {
        QCOMPARE(conflict->kind(), RowConflict::Kind::ChangedElsewhere);
        // Just the other counter's change is listed; the note typed here is not a conflict.
        QCOMPARE(conflict->fields(), QStringList({CardColumn::Dogum}));
        // What the card showed, and what is stored now.
        QVERIFY(conflict->changed().constFirst().mine.toString().isEmpty());
        QCOMPARE(conflict->changed().constFirst().stored.toString(), QStringLiteral("17.04.1975"));
        QCOMPARE(m_fixture->storedNames(), QStringList({"A", "B", "C"}));
        QCOMPARE(table().state(), editing ? Table::State::Edit : Table::State::Browse);
        // While browsing, the refusal also brings the stored birthday onto the card. While
        // editing, the card keeps the typed note.
        QCOMPARE(table().asString(editing ? CardColumn::Not : CardColumn::Dogum),
                 editing ? QStringLiteral("benim notum") : QStringLiteral("17.04.1975"));
        QVERIFY(m_events.isEmpty());
        // The answer to the question: deletes despite the change. From here all three cases must
        // end alike.
        table().removeAnyway();
    }
    QCOMPARE(m_events, QStringList({"delete", "scroll"}));
    QCOMPARE(table().state(), Table::State::Browse);
    QCOMPARE(m_fixture->storedNames(), QStringList({"A", "C"}));
    QCOMPARE(visibleNames(), m_fixture->storedNames());
    QCOMPARE(table().asString(CardColumn::Isim), QStringLiteral("C"));
}

void tst_Table::saveRowDeletedElsewhere_data()
{
    QTest::addColumn<bool>("asNew");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("namesAfter");
    QTest::addColumn<QString>("currentAfter");
    // The new row gets a new Id, so B moves behind C. It is current already, hence no scroll.
    QTest::newRow("saved as a new row") << true << QStringList({"post"}) << QStringList({"A", "C", "B"}) << "B";
    QTest::newRow("dropped: a neighbour is current")
        << false << QStringList({"delete", "scroll"}) << QStringList({"A", "C"}) << "C";
}

// Another counter deletes the row being edited; the move that would save it
// is refused, the card keeps what was typed, and the user says what follows.
void tst_Table::saveRowDeletedElsewhere()
{
    addNames({"A", "B", "C"});
    table().moveTo(1);
    table().edit();
    table().setAsString(CardColumn::Dogum, QStringLiteral("16.04.1975"));
    const std::unique_ptr<Table> other = m_fixture->openCardTable();
    other->moveTo(1);
    other->remove();

    // next() has to post before it can move, so the conflict leaves the table on B, still editing.
    const std::optional<RowConflict> conflict = conflictOf([&] { table().next(); });
    QVERIFY(conflict);
    QCOMPARE(conflict->kind(), RowConflict::Kind::DeletedElsewhere);
    QVERIFY2(conflict->message().contains(QStringLiteral("“B”")), qPrintable(conflict->message()));
    QCOMPARE(table().state(), Table::State::Edit);
    QCOMPARE(table().recNo(), 2);
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("16.04.1975"));

    m_events.clear();
    QFETCH(bool, asNew);
    if (asNew)
        table().postAsNew();
    else
        table().dropGone();
    QFETCH(QStringList, events);
    QCOMPARE(m_events, events);
    QCOMPARE(table().state(), Table::State::Browse);
    QFETCH(QStringList, namesAfter);
    // Just the birthday was typed, but the new row has the name B too: postAsNew saves the whole
    // card and not the changes alone.
    QCOMPARE(m_fixture->storedNames(), namesAfter);
    QCOMPARE(visibleNames(), namesAfter);
    QFETCH(QString, currentAfter);
    QCOMPARE(table().asString(CardColumn::Isim), currentAfter);
    // The new row is the third, at position 2, and holds the birthday typed before the conflict.
    if (asNew)
        QCOMPARE(storedText(2, CardColumn::Dogum), QStringLiteral("16.04.1975"));
}

QTEST_GUILESS_MAIN(tst_Table)
#include "tst_Table.moc"
