#include "Store.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace customer;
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

QStringList storedNames(const QString& path)
{
    QStringList names;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(QStringLiteral("SELECT Isim FROM Veri ORDER BY Id"), db);
            while (query.next())
                names << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return names;
}

// The message of the error the action throws; empty when it throws none.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& e) {
        return e.message();
    }
    return {};
}

// Runs one statement through a connection of its own, as another program would.
void runElsewhere(const QString& path, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
}

} // namespace

class tst_Table : public QObject {
    Q_OBJECT
private slots:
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
    void kalan_data();
    void kalan();
    void floatRejected();
    void postIsOnDiskForAnotherConnection();
    void lockedFileRefusesPost();
    void rowGoneElsewhereRefusesPost();
    void rowGoneElsewhereRefusesDelete();
    void filter_data();
    void filter();
    void filterSettlesPendingEdit();
    void walkWithControlsSuspended();
    void walkReadsEveryRowAsStored();
    void settingsTable();

private:
    void addNames(const QStringList& names);
    QStringList visibleNames() const;
    QString veriPath() const { return m_dir->filePath(Store::VeriFile); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Table> m_table;
    QStringList m_events;
};

void tst_Table::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
    m_table.reset(Store::createTable1(nullptr, m_dir->path()));
    m_table->open();
    m_events.clear();
    const std::pair<void (Table::*)(), const char*> events[] = {
        {&Table::afterInsert, "insert"}, {&Table::afterEdit, "edit"},     {&Table::afterPost, "post"},
        {&Table::afterCancel, "cancel"}, {&Table::afterDelete, "delete"}, {&Table::afterScroll, "scroll"},
    };
    for (const auto& [signal, name] : events)
        connect(m_table.get(), signal, this, [this, name = QString::fromLatin1(name)] { m_events << name; });
}

void tst_Table::cleanup()
{
    m_table.reset();
    m_dir.reset();
}

void tst_Table::addNames(const QStringList& names)
{
    for (const QString& name : names) {
        m_table->append();
        m_table->setAsString(VeriColumn::Isim, name);
        m_table->post();
    }
    m_table->first();
    m_events.clear();
}

QStringList tst_Table::visibleNames() const
{
    QStringList names;
    for (int row = 0; row < m_table->viewRowCount(); ++row)
        names << m_table->viewFilterFieldText(row);
    return names;
}

void tst_Table::appendAndPostEvents()
{
    QSignalSpy rows(m_table.get(), &Table::rowsChanged);
    m_table->append();
    QCOMPARE(m_events, QStringList({"insert", "scroll"}));
    QCOMPARE(m_table->state(), Table::State::Insert);
    QCOMPARE(m_table->recNo(), -1);
    QCOMPARE(m_table->recordCount(), 0);
    QCOMPARE(m_table->viewRowCount(), 1);
    QCOMPARE(rows.count(), 1);

    m_table->setAsString(VeriColumn::Isim, QStringLiteral("Ahmet"));
    m_table->post();
    QCOMPARE(m_events, QStringList({"insert", "scroll", "post"}));
    QCOMPARE(m_table->state(), Table::State::Browse);
    QCOMPARE(m_table->recNo(), 1);
    QCOMPARE(m_table->recordCount(), 1);
    QVERIFY(m_table->asFloat(VeriColumn::Id) > 0);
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
        m_table->setFilter(filter);
        m_table->setFiltered(true);
    }
    m_events.clear();
    m_table->edit();
    QCOMPARE(m_events, QStringList({"insert", "scroll"}));
    QCOMPARE(m_table->state(), Table::State::Insert);
}

void tst_Table::editWhileEditingDoesNothing()
{
    addNames({"Ahmet"});
    m_table->edit();
    QCOMPARE(m_events, QStringList({"edit"}));
    m_table->setAsString(VeriColumn::Tel1, QStringLiteral("555"));
    m_table->edit();
    QCOMPARE(m_events, QStringList({"edit"}));
    QVERIFY(m_table->modified());
}

void tst_Table::postAndCancelOutsideEditing()
{
    addNames({"Ahmet"});
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_table->post());
    m_table->cancel();
    QVERIFY(m_events.isEmpty());
}

void tst_Table::writingTheStoredValueChangesNothing_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // empty: nothing stored
    QTest::addColumn<QString>("written");
    QTest::newRow("same name") << VeriColumn::Isim << "Ahmet Bey"
                               << "Ahmet Bey";
    QTest::newRow("empty text over nothing") << VeriColumn::Adres << ""
                                             << "";
    QTest::newRow("amount written otherwise") << VeriColumn::Ucret << "12,5"
                                              << "12,50";
    QTest::newRow("date written otherwise") << VeriColumn::IslemTarihi << "05.04.1975"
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
        m_table->setAsString(field, stored);
        m_table->post();
    }
    m_events.clear();
    m_table->setAsString(field, written);
    QCOMPARE(m_table->state(), Table::State::Browse);
    QVERIFY(m_events.isEmpty());

    m_table->edit();
    m_table->setAsString(field, written);
    QVERIFY(!m_table->modified());
    m_table->next();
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
    m_table->edit();
    QFETCH(bool, change);
    if (change)
        m_table->setAsString(VeriColumn::Isim, QStringLiteral("Ahmet Bey"));
    m_table->next();
    QFETCH(QStringList, events);
    QCOMPARE(m_events, events);
    QCOMPARE(m_table->recNo(), 2);
    QFETCH(QString, stored);
    QCOMPARE(storedNames(veriPath()).first(), stored);
}

void tst_Table::controlsWriteBeforeMoveAndPost()
{
    addNames({"Ahmet", "Fatma"});
    FakeControl phone(*m_table, VeriColumn::Tel1);
    FakeControl fee(*m_table, VeriColumn::Ucret);
    m_table->edit();
    phone.pendingText = QStringLiteral("0532");
    fee.pendingText = QStringLiteral("12,5");
    m_table->next();
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    m_table->first();
    QCOMPARE(m_table->asString(VeriColumn::Tel1), QStringLiteral("0532"));
    QCOMPARE(m_table->asFloat(VeriColumn::Ucret), 12.5);

    // A rejected value stops the move: the row stays in editing, unmoved.
    m_table->edit();
    fee.pendingText = QStringLiteral("12a");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_table->next());
    QCOMPARE(m_table->state(), Table::State::Edit);
    QCOMPARE(m_table->recNo(), 1);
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
    m_table->moveTo(current);
    QFETCH(QString, mode);
    if (mode == u"edit") {
        m_table->edit();
        m_table->setAsString(VeriColumn::Isim, QStringLiteral("changed"));
    } else if (mode == u"insert") {
        m_table->insert();
        m_table->setAsString(VeriColumn::Isim, QStringLiteral("new"));
    }
    m_events.clear();
    m_table->remove();
    QFETCH(QStringList, events);
    QCOMPARE(m_events, events);
    QCOMPARE(m_table->state(), Table::State::Browse);
    QFETCH(QStringList, namesAfter);
    QCOMPARE(storedNames(veriPath()), namesAfter);
    QCOMPARE(visibleNames(), storedNames(veriPath()));
    QFETCH(QString, currentAfter);
    QCOMPARE(m_table->asString(VeriColumn::Isim), currentAfter);
}

void tst_Table::deleteOnEmptyThrows()
{
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_table->remove());
    addNames({"A"});
    m_table->remove();
    QVERIFY(m_table->isEmpty());
    QCOMPARE(m_table->recordCount(), 0);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_table->remove());
}

void tst_Table::insertBeforeCurrent()
{
    addNames({"A", "B", "C"});
    m_table->moveTo(1);
    m_table->insert();
    QCOMPARE(m_table->viewCurrentRow(), 1);
    QCOMPARE(m_table->recNo(), -1);
    m_table->setAsString(VeriColumn::Isim, QStringLiteral("X"));
    QCOMPARE(visibleNames(), QStringList({"A", "X", "B", "C"}));
    m_table->post();
    // Once saved, the row stands in the table's own order: by Id, at the end.
    QCOMPARE(visibleNames(), QStringList({"A", "B", "C", "X"}));
    QCOMPARE(m_table->recNo(), 4);
    QCOMPARE(m_table->asString(VeriColumn::Isim), QStringLiteral("X"));
}

void tst_Table::sizeCuts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("size");
    QTest::newRow("Isim") << VeriColumn::Isim << 50;
    QTest::newRow("Tel1") << VeriColumn::Tel1 << 50;
    QTest::newRow("Not5") << VeriColumn::Not5 << 255;
    QTest::newRow("DogumGunu") << VeriColumn::DogumGunu << 10;
}

void tst_Table::sizeCuts()
{
    QFETCH(QString, field);
    QFETCH(int, size);
    const QString text = QString(size + 7, u'ş');
    m_table->append();
    m_table->setAsString(field, text);
    m_table->post();
    QCOMPARE(m_table->asString(field), text.left(size));
    m_table->first();
    QCOMPARE(m_table->asString(field).size(), size);
}

void tst_Table::kalan_data()
{
    QTest::addColumn<QString>("ucret");
    QTest::addColumn<QString>("alinan");
    QTest::addColumn<double>("kalan");
    QTest::newRow("due") << "100"
                         << "40,5" << 59.5;
    QTest::newRow("overpaid is negative") << "40"
                                          << "100" << -60.0;
    QTest::newRow("both empty") << ""
                                << "" << 0.0;
    QTest::newRow("fee only") << "1234,5"
                              << "" << 1234.5;
}

void tst_Table::kalan()
{
    addNames({"Ahmet"});
    m_table->edit();
    QFETCH(QString, ucret);
    m_table->setAsString(VeriColumn::Ucret, ucret);
    QFETCH(QString, alinan);
    m_table->setAsString(VeriColumn::Alinan, alinan);
    QFETCH(double, kalan);
    QCOMPARE(m_table->asFloat(VeriColumn::Kalan), kalan); // follows before the post
    m_table->post();
    m_table->close();
    m_table->open();
    QCOMPARE(m_table->asFloat(VeriColumn::Kalan), kalan); // and after reading the row again
    QCOMPARE(m_table->isNull(VeriColumn::Ucret), QTest::currentDataTag() == QByteArray("both empty"));
}

void tst_Table::floatRejected()
{
    addNames({"Ahmet"});
    m_table->edit();
    m_table->setAsString(VeriColumn::Ucret, QStringLiteral("10"));
    try {
        m_table->setAsString(VeriColumn::Ucret, QStringLiteral("12a"));
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QCOMPARE(e.message(), QStringLiteral("'12a' is not a valid floating point value for field 'Ucret'"));
    }
    QCOMPARE(m_table->asFloat(VeriColumn::Ucret), 10.0);
}

void tst_Table::postIsOnDiskForAnotherConnection()
{
    addNames({"Ahmet"});
    m_table->edit();
    m_table->setAsString(VeriColumn::Isim, QStringLiteral("Ayşe Işık"));
    m_table->post();
    m_table->flush();
    QCOMPARE(storedNames(veriPath()), QStringList({"Ayşe Işık"}));
}

void tst_Table::lockedFileRefusesPost()
{
    addNames({"Ahmet", "Fatma"});
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("locker"));
    other.setDatabaseName(veriPath());
    QVERIFY(other.open());
    QSqlQuery lock(other);
    QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));

    m_table->edit();
    m_table->setAsString(VeriColumn::Tel1, QStringLiteral("0532"));
    try {
        m_table->next();
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("locked")), qPrintable(e.message()));
    }
    QCOMPARE(m_table->state(), Table::State::Edit);
    QCOMPARE(m_table->recNo(), 1);
    QCOMPARE(m_table->asString(VeriColumn::Tel1), QStringLiteral("0532"));

    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    lock = QSqlQuery();
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    m_table->post();
    QCOMPARE(m_table->state(), Table::State::Browse);
}

void tst_Table::rowGoneElsewhereRefusesPost()
{
    addNames({"Ahmet", "Fatma"});
    runElsewhere(veriPath(), QStringLiteral("DELETE FROM Veri WHERE Isim='Ahmet'"));
    m_table->edit();
    m_table->setAsString(VeriColumn::Isim, QStringLiteral("Ayşe"));
    const QString error = errorOf([this] { m_table->next(); });
    QVERIFY2(error.contains(QStringLiteral("changed or deleted by another program")), qPrintable(error));
    QCOMPARE(m_table->state(), Table::State::Edit);
    QCOMPARE(m_table->recNo(), 1);
    QCOMPARE(m_table->asString(VeriColumn::Isim), QStringLiteral("Ayşe"));
    QCOMPARE(storedNames(veriPath()), QStringList({"Fatma"}));
}

void tst_Table::rowGoneElsewhereRefusesDelete()
{
    addNames({"Ahmet", "Fatma"});
    runElsewhere(veriPath(), QStringLiteral("DELETE FROM Veri WHERE Isim='Ahmet'"));
    const QString error = errorOf([this] { m_table->remove(); });
    QVERIFY2(error.contains(QStringLiteral("changed or deleted by another program")), qPrintable(error));
    QCOMPARE(m_table->recordCount(), 2);
    QVERIFY(!m_events.contains(QStringLiteral("delete")));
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
    // The search box's steps: append "*", quote, set, filter on, off for empty text.
    QString constant = text + u'*';
    constant.replace(u'\'', QStringLiteral("''"));
    m_table->setFilter(QStringLiteral("[Isim]='%1'").arg(constant));
    m_table->setFiltered(true);
    if (text.isEmpty())
        m_table->setFiltered(false);
    QFETCH(QStringList, kept);
    QCOMPARE(visibleNames(), kept);
    QCOMPARE(m_table->recordCount(), kept.size());
    QCOMPARE(m_table->recNo(), kept.isEmpty() ? 0 : 1);
    if (!kept.isEmpty())
        QCOMPARE(m_table->asString(VeriColumn::Isim), kept.first());
}

void tst_Table::filterSettlesPendingEdit()
{
    addNames({"Ahmet", "ayşe", "Fatma"});
    m_table->moveTo(2);
    m_events.clear();
    m_table->edit();
    m_table->setAsString(VeriColumn::Tel1, QStringLiteral("0532"));
    m_table->setFilter(QStringLiteral("[Isim]='a*'"));
    QCOMPARE(m_events, QStringList({"edit", "post", "scroll"}));
    QCOMPARE(m_table->state(), Table::State::Browse);
    m_table->setFiltered(true);
    QCOMPARE(m_table->recordCount(), 2);
    m_table->setFiltered(false);
    m_table->last();
    QCOMPARE(m_table->asString(VeriColumn::Tel1), QStringLiteral("0532"));

    QVERIFY_THROWS_EXCEPTION(DatabaseError, m_table->setFilter(QStringLiteral("Isim LIKE 'a%'")));
}

void tst_Table::walkWithControlsSuspended()
{
    const QStringList names {"Ahmet", "ayşe", "Fatma", "Ali"};
    for (int i = 0; i < names.size(); ++i) {
        m_table->append();
        m_table->setAsString(VeriColumn::Isim, names[i]);
        m_table->setAsString(VeriColumn::DogumGunu, QStringLiteral("0%1.04.1975").arg(i + 1));
        m_table->post();
    }
    m_table->setFilter(QStringLiteral("[Isim]='a*'"));
    m_table->setFiltered(true);
    FakeControl control(*m_table, VeriColumn::DogumGunu);

    m_table->first();
    m_table->disableControls();
    QStringList seen;
    while (!m_table->eof()) {
        seen << m_table->asString(VeriColumn::Isim) + u' ' + m_table->asString(VeriColumn::DogumGunu);
        m_table->next();
    }
    QCOMPARE(control.refreshes, 0);
    m_table->enableControls();
    QCOMPARE(control.refreshes, 1);
    QCOMPARE(seen, QStringList({"Ahmet 01.04.1975", "ayşe 02.04.1975", "Ali 04.04.1975"}));
    QCOMPARE(m_table->recNo(), 3); // left on the last visible row
}

// A walk with controls suspended reads its column in blocks and reuses the
// text it hands out: every row must still read as stored, and a text kept by
// the caller must not change under it.
void tst_Table::walkReadsEveryRowAsStored()
{
    const int rows = 10000; // several blocks
    const auto storedTel1 = [](int id) -> QVariant {
        if (id % 7 == 0)
            return {}; // NULL
        if (id % 11 == 0)
            return QStringLiteral(""); // empty, written by another tool
        return id % 5 == 0 ? QStringLiteral("0532 ş %1").arg(id) : QStringLiteral("0532 %1").arg(id);
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(veriPath());
        QVERIFY(db.open());
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral("INSERT INTO Veri (Id, Isim, Tel1) VALUES (?, ?, ?)"));
        for (int id = 1; id <= rows; ++id) {
            insert.addBindValue(id);
            insert.addBindValue(QStringLiteral("Müşteri %1").arg(id));
            const QVariant tel1 = storedTel1(id);
            insert.addBindValue(tel1.isValid() ? tel1 : QVariant(QMetaType::fromType<QString>()));
            QVERIFY(insert.exec());
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    m_table->close();
    m_table->open();
    {
        // A row that another tool deletes while the table is open reads as empty.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("delete"));
        db.setDatabaseName(veriPath());
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("DELETE FROM Veri WHERE Id = 4097")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("delete"));

    m_table->first();
    m_table->disableControls();
    const QString firstTel1 = m_table->asString(VeriColumn::Tel1);
    int id = 0;
    int wrong = 0;
    while (!m_table->eof()) {
        ++id;
        const QVariant expected = id == 4097 ? QVariant() : storedTel1(id);
        const bool null = m_table->isNull(VeriColumn::Tel1);
        if (null != !expected.isValid() || m_table->asString(VeriColumn::Tel1) != expected.toString())
            ++wrong;
        m_table->next();
    }
    m_table->enableControls();
    QCOMPARE(id, rows);
    QCOMPARE(wrong, 0);
    QCOMPARE(firstTel1, QStringLiteral("0532 1"));
}

void tst_Table::settingsTable()
{
    std::unique_ptr<Table> settings(Store::createTable2(nullptr, m_dir->path()));
    settings->open();
    QCOMPARE(settings->recordCount(), 1);
    QCOMPARE(settings->asFloat(AyarColumn::Gun), 0.0);
    QVERIFY(settings->asBoolean(AyarColumn::Aktif));
    settings->edit();
    settings->setAsString(AyarColumn::Gun, QStringLiteral("2,5"));
    settings->setNull(AyarColumn::Aktif);
    settings->post();
    settings->close();
    settings->open();
    QCOMPARE(settings->asString(AyarColumn::Gun), QStringLiteral("2,5"));
    QVERIFY(!settings->asBoolean(AyarColumn::Aktif)); // empty reads as false
}

QTEST_GUILESS_MAIN(tst_Table)
#include "tst_Table.moc"
