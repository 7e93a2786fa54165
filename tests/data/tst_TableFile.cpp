#include "ErrorOf.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TableFixture.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <sqlite3.h>

using data::DatabaseError;
using data::SqliteConnection;
using data::SqliteStatement;
using data::Table;
using support::errorOf;

// What reaches the file and when, what another program does to it meanwhile,
// and the block reads of a walk: every row read back as it is stored.
class tst_TableFile : public QObject {
    Q_OBJECT
private slots:
    void postIsOnDiskForAnotherConnection();
    void lockedFileRefusesPost();
    void folderWithoutWriteAheadLogIsRefused();
    void rowGoneElsewhereRefusesPost();
    void rowGoneElsewhereRefusesDelete();
    void walkReadsEveryRowAsStored();
    void settingsTable();
};

void tst_TableFile::postIsOnDiskForAnotherConnection()
{
    TableFixture fixture({"Ahmet"});
    Table& table = fixture.table();
    table.edit();
    table.setAsString(CardColumn::Isim, QStringLiteral("Ayşe Işık"));
    table.post();
    table.flush();
    QCOMPARE(fixture.storedNames(), QStringList({"Ayşe Işık"}));
}

void tst_TableFile::lockedFileRefusesPost()
{
    TableFixture fixture({"Ahmet", "Fatma"});
    Table& table = fixture.table();
    auto locker = std::make_unique<SqliteConnection>(fixture.cardPath(), SqliteConnection::Mode::ReadWrite);
    SqliteStatement::exec(locker->handle(), QStringLiteral("BEGIN IMMEDIATE"));

    table.edit();
    table.setAsString(CardColumn::Dogum, QStringLiteral("16.04.1975"));
    try {
        table.next();
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(QStringLiteral("locked")), qPrintable(e.message()));
    }
    QCOMPARE(table.state(), Table::State::Edit);
    QCOMPARE(table.recNo(), 1);
    QCOMPARE(table.asString(CardColumn::Dogum), QStringLiteral("16.04.1975"));

    SqliteStatement::exec(locker->handle(), QStringLiteral("ROLLBACK"));
    locker.reset();
    table.post();
    QCOMPARE(table.state(), Table::State::Browse);
}

// SQLite's own file access without shared memory, as on a network share:
// the log cannot be had there, and the table says so instead of opening.
void tst_TableFile::folderWithoutWriteAheadLogIsRefused()
{
    const auto useVfs = [](const char* name) { QCOMPARE(sqlite3_vfs_register(sqlite3_vfs_find(name), 1), SQLITE_OK); };
    useVfs("unix-dotfile");
    const QString error = errorOf([] { TableFixture fixture({"Ahmet"}); });
    useVfs("unix");
    QVERIFY2(error.contains(QStringLiteral("yazma günlüğü (WAL) kullanılamıyor")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("sunucu kipini kullanın")), qPrintable(error));
    QVERIFY(TableFixture({"Ahmet"}).table().isOpen());
}

void tst_TableFile::rowGoneElsewhereRefusesPost()
{
    TableFixture fixture({"Ahmet", "Fatma"});
    Table& table = fixture.table();
    fixture.runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Isim='Ahmet'"));
    table.edit();
    table.setAsString(CardColumn::Isim, QStringLiteral("Ayşe"));
    const QString error = errorOf([&] { table.next(); });
    QVERIFY2(error.contains(QStringLiteral("changed or deleted by another program")), qPrintable(error));
    QCOMPARE(table.state(), Table::State::Edit);
    QCOMPARE(table.recNo(), 1);
    QCOMPARE(table.asString(CardColumn::Isim), QStringLiteral("Ayşe"));
    QCOMPARE(fixture.storedNames(), QStringList({"Fatma"}));
}

void tst_TableFile::rowGoneElsewhereRefusesDelete()
{
    TableFixture fixture({"Ahmet", "Fatma"});
    Table& table = fixture.table();
    fixture.runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Isim='Ahmet'"));
    QSignalSpy deleted(&table, &Table::afterDelete);
    const QString error = errorOf([&] { table.remove(); });
    QVERIFY2(error.contains(QStringLiteral("changed or deleted by another program")), qPrintable(error));
    QCOMPARE(table.recordCount(), 2);
    QCOMPARE(deleted.count(), 0);
}

// A walk with controls suspended reads its column in blocks and reuses the
// text it hands out: every row must still read as stored, and a text kept by
// the caller must not change under it.
void tst_TableFile::walkReadsEveryRowAsStored()
{
    TableFixture fixture;
    Table& table = fixture.table();
    const int rows = 10000; // several blocks
    const auto storedDogum = [](int id) -> QVariant {
        if (id % 7 == 0)
            return {}; // NULL
        if (id % 11 == 0)
            return QStringLiteral(""); // empty, written by another tool
        const QDate day = QDate(1950, 1, 1).addDays(id);
        return id % 5 == 0 ? QStringLiteral("%1 Şubat").arg(day.day()) : day.toString(u"dd.MM.yyyy");
    };
    {
        SqliteConnection file(fixture.cardPath(), SqliteConnection::Mode::ReadWrite);
        file.inTransaction([&] {
            SqliteStatement insert(file.handle(),
                                   QStringLiteral("INSERT INTO Kart (Id, Isim, Dogum) VALUES (?, ?, ?)"));
            for (int id = 1; id <= rows; ++id) {
                insert.bindId(1, id);
                insert.bind(2, QStringLiteral("Kişi %1").arg(id), data::FieldKind::String);
                insert.bind(3, storedDogum(id), data::FieldKind::String);
                insert.run();
                insert.reset();
            }
        });
    }
    table.close();
    table.open();
    // A row that another tool deletes while the table is open reads as empty.
    fixture.runElsewhere(QStringLiteral("DELETE FROM Kart WHERE Id = 4097"));

    table.first();
    table.disableControls();
    const QString firstDogum = table.asString(CardColumn::Dogum);
    int id = 0;
    int wrong = 0;
    while (!table.eof()) {
        ++id;
        const QVariant expected = id == 4097 ? QVariant() : storedDogum(id);
        const bool null = table.isNull(CardColumn::Dogum);
        if (null != !expected.isValid() || table.asString(CardColumn::Dogum) != expected.toString())
            ++wrong;
        table.next();
    }
    table.enableControls();
    QCOMPARE(id, rows);
    QCOMPARE(wrong, 0);
    QCOMPARE(firstDogum, QStringLiteral("02.01.1950"));
}

void tst_TableFile::settingsTable()
{
    TableFixture fixture;
    const std::unique_ptr<Table> settings = fixture.openSettings();
    QCOMPARE(settings->recordCount(), 1);
    QCOMPARE(settings->asFloat(SettingColumn::Oran), 0.0);
    QVERIFY(settings->asBoolean(SettingColumn::Acik));
    settings->edit();
    settings->setAsString(SettingColumn::Oran, QStringLiteral("2,5"));
    settings->setNull(SettingColumn::Acik);
    settings->post();
    settings->close();
    settings->open();
    QCOMPARE(settings->asString(SettingColumn::Oran), QStringLiteral("2,5"));
    QVERIFY(!settings->asBoolean(SettingColumn::Acik)); // empty reads as false
}

QTEST_GUILESS_MAIN(tst_TableFile)
#include "tst_TableFile.moc"
