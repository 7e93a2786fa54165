#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "TableFixture.h"

#include <QTest>

#include <memory>

using data::DatabaseError;
using data::SqliteConnection;
using data::SqliteStatement;
using data::Table;

// What only the file engine meets: another program holding the file's write lock.
class tst_SqliteTable : public QObject {
    Q_OBJECT
private slots:
    void lockedFileRefusesPost();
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

QTEST_GUILESS_MAIN(tst_SqliteTable)
#include "tst_SqliteTable.moc"
