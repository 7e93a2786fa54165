#include "ErrorOf.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TableFixture.h"

#include <QTest>

#include <memory>

#include <sqlite3.h>

using data::DatabaseError;
using data::SqliteConnection;
using data::SqliteStatement;
using data::Table;
using support::errorOf;

// What only the file engine meets: another program holding the file's write
// lock, a folder where the write-ahead log cannot be had.
class tst_SqliteTable : public QObject {
    Q_OBJECT
private slots:
    void lockedFileRefusesPost();
    void folderWithoutWriteAheadLogIsRefused();
};

void tst_SqliteTable::lockedFileRefusesPost()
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
void tst_SqliteTable::folderWithoutWriteAheadLogIsRefused()
{
    const auto useVfs = [](const char* name) { QCOMPARE(sqlite3_vfs_register(sqlite3_vfs_find(name), 1), SQLITE_OK); };
    useVfs("unix-dotfile");
    const QString error = errorOf([] { TableFixture fixture({"Ahmet"}); });
    useVfs("unix");
    QVERIFY2(error.contains(QStringLiteral("yazma günlüğü (WAL) kullanılamıyor")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("sunucu kipini kullanın")), qPrintable(error));
    QVERIFY(TableFixture({"Ahmet"}).table().isOpen());
}

QTEST_GUILESS_MAIN(tst_SqliteTable)
#include "tst_SqliteTable.moc"
