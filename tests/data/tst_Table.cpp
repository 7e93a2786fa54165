#include "PrefixSearch.h"
#include "TableFixture.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using data::DatabaseError;
using data::Table;

namespace {

// Writes a fixed text into one column when asked, and counts refreshes.
class FakeControl : public data::DataLink {
public:
    FakeControl(Table& table, QString field) : m_table(table), m_field(std::move(field)) { table.addLink(this); }
    ~FakeControl() override { m_table.removeLink(this); }
    void recordChanged() override { ++refreshes; }
    void updateData() override
    {
        if (!pendingText.isEmpty())
            m_table.setAsString(m_field, std::exchange(pendingText, QString()));
    }
    QString pendingText;
    int refreshes = 0;

private:
    Table& m_table;
    QString m_field;
};

} // namespace

class tst_Table : public QObject {
    Q_OBJECT
private slots:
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

private:
    void addNames(const QStringList& names);
    QStringList visibleNames() const;
    Table& table() const { return m_fixture->table(); }

    std::unique_ptr<TableFixture> m_fixture;
    QStringList m_events;
};

void tst_Table::init()
{
    TableFixture::useEngineOfRow();
    m_fixture = std::make_unique<TableFixture>();
    m_events.clear();
    const std::pair<void (Table::*)(), const char*> events[] = {
        {&Table::afterInsert, "insert"}, {&Table::afterEdit, "edit"},     {&Table::afterPost, "post"},
        {&Table::afterCancel, "cancel"}, {&Table::afterDelete, "delete"}, {&Table::afterScroll, "scroll"},
    };
    for (const auto& [signal, name] : events)
        connect(&table(), signal, this, [this, name = QString::fromLatin1(name)] { m_events << name; });
}

void tst_Table::cleanup()
{
    m_fixture.reset();
}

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
    QStringList names;
    for (int row = 0; row < table().viewRowCount(); ++row)
        names << table().viewFilterFieldText(row);
    return names;
}

void tst_Table::appendAndPostEvents()
{
    QSignalSpy rows(&table(), &Table::rowsChanged);
    table().append();
    QCOMPARE(m_events, QStringList({"insert", "scroll"}));
    QCOMPARE(table().state(), Table::State::Insert);
    QCOMPARE(table().recNo(), -1);
    QCOMPARE(table().recordCount(), 0);
    QCOMPARE(table().viewRowCount(), 1);
    QCOMPARE(rows.count(), 1);

    table().setAsString(CardColumn::Isim, QStringLiteral("Ahmet"));
    table().post();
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

void tst_Table::editOnNoVisibleRowInserts()
{
    QFETCH(QStringList, names);
    addNames(names);
    QFETCH(QString, filter);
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
    table().edit();
    QCOMPARE(m_events, QStringList({"edit"}));
    QVERIFY(table().modified());
}

void tst_Table::postAndCancelOutsideEditing()
{
    addNames({"Ahmet"});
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
    QTest::newRow("empty text over nothing") << CardColumn::Not << ""
                                             << "";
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
    table().next();
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    table().first();
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("15.04.1975"));
    QCOMPARE(table().asFloat(CardColumn::Tutar), 12.5);

    // A rejected value stops the move: the row stays in editing, unmoved.
    table().edit();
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
    QTest::newRow("editing: no post, no cancel") << 0 << "edit" << ds << QStringList({"B", "C"}) << "B";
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
    QCOMPARE(visibleNames(), m_fixture->storedNames());
    QFETCH(QString, currentAfter);
    QCOMPARE(table().asString(CardColumn::Isim), currentAfter);
}

void tst_Table::deleteOnEmptyThrows()
{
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
    QCOMPARE(table().viewCurrentRow(), 1);
    QCOMPARE(table().recNo(), -1);
    table().setAsString(CardColumn::Isim, QStringLiteral("X"));
    QCOMPARE(visibleNames(), QStringList({"A", "X", "B", "C"}));
    table().post();
    // Once saved, the row stands in the table's own order: by Id, at the end.
    QCOMPARE(visibleNames(), QStringList({"A", "B", "C", "X"}));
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
    QCOMPARE(table().isNull(CardColumn::Tutar), QTest::currentDataTag() == QByteArray("both empty"));
}

void tst_Table::floatRejected()
{
    addNames({"Ahmet"});
    table().edit();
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
    QTest::newRow("star is literal") << "a*b" << QStringList({"a*bc"});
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
    data::PrefixSearch::apply(table(), CardColumn::Isim, text);
    QFETCH(QStringList, kept);
    QCOMPARE(visibleNames(), kept);
    QCOMPARE(table().recordCount(), kept.size());
    QCOMPARE(table().recNo(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty())
        QCOMPARE(table().asString(CardColumn::Isim), kept.first());
}

void tst_Table::filterSettlesPendingEdit()
{
    addNames({"Ahmet", "ayşe", "Fatma"});
    table().moveTo(2);
    m_events.clear();
    table().edit();
    table().setAsString(CardColumn::Dogum, QStringLiteral("15.04.1975"));
    table().setFilter(QStringLiteral("[Isim]='a*'"));
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    QCOMPARE(table().state(), Table::State::Browse);
    table().setFiltered(true);
    QCOMPARE(table().recordCount(), 2);
    table().setFiltered(false);
    table().last();
    QCOMPARE(table().asString(CardColumn::Dogum), QStringLiteral("15.04.1975"));

    QVERIFY_THROWS_EXCEPTION(DatabaseError, table().setFilter(QStringLiteral("Isim LIKE 'a%'")));
}

void tst_Table::walkWithControlsSuspended()
{
    const QStringList names {"Ahmet", "ayşe", "Fatma", "Ali"};
    for (int i = 0; i < names.size(); ++i) {
        table().append();
        table().setAsString(CardColumn::Isim, names[i]);
        table().setAsString(CardColumn::Dogum, QStringLiteral("0%1.04.1975").arg(i + 1));
        table().post();
    }
    table().setFilter(QStringLiteral("[Isim]='a*'"));
    table().setFiltered(true);
    FakeControl control(table(), CardColumn::Dogum);

    table().first();
    table().disableControls();
    QStringList seen;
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

QTEST_GUILESS_MAIN(tst_Table)
#include "tst_Table.moc"
