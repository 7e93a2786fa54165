/*
 * Checks that inTransaction keeps the whole of its work or nothing. Both data rows run the same
 * statements in a new file except for the last one, which either inserts a second row or names a
 * missing table and throws. Once the writing connection is closed, rowsIn counts what the file
 * holds.
 */
#include "DatabaseError.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QTemporaryDir>
#include <QTest>

using data::DatabaseError;
using data::SqliteConnection;
using data::SqliteStatement;

namespace {

// Rows of table t in the file, read through a connection of its own; -1
// when the file has no such table.
int rowsIn(const QString& path)
{
    // Opened outside the try, so a file that can't be opened isn't reported as a missing table.
    const SqliteConnection file(path, SqliteConnection::Mode::ReadOnly);
    try {
        SqliteStatement count(file.handle(), QStringLiteral("SELECT count(*) FROM t"));
        count.step();
        return int(count.id(0));
    } catch (const DatabaseError&) {
        return -1;
    }
}

} // namespace

class tst_SqliteConnection : public QObject {
    Q_OBJECT
private slots:
    void transactionKeepsAllOrNothing_data();
    void transactionKeepsAllOrNothing();
};

void tst_SqliteConnection::transactionKeepsAllOrNothing_data()
{
    QTest::addColumn<QString>("last"); // the last statement of the work
    QTest::addColumn<int>("rows");
    QTest::newRow("all succeed") << "INSERT INTO t VALUES (2)" << 2;
    // The rollback takes back CREATE TABLE too, hence -1; a 0 would mean that the empty table had
    // stayed.
    QTest::newRow("last fails") << "INSERT INTO missing VALUES (2)" << -1;
}

void tst_SqliteConnection::transactionKeepsAllOrNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Yeni.db"));
    QFETCH(QString, last);
    QFETCH(int, rows);
    bool failed = false;
    {
        SqliteConnection file(path, SqliteConnection::Mode::CreateNew);
        try {
            file.inTransaction([&] {
                SqliteStatement::exec(file.handle(), QStringLiteral("CREATE TABLE t (x INTEGER)"));
                SqliteStatement::exec(file.handle(), QStringLiteral("INSERT INTO t VALUES (1)"));
                SqliteStatement::exec(file.handle(), last);
            });
        } catch (const DatabaseError& e) {
            failed = true;
            QVERIFY2(e.message().contains(QStringLiteral("no such table")), qPrintable(e.message()));
        }
        // A negative row count in the data also says that the work is expected to throw.
        QCOMPARE(failed, rows < 0);
        // The connection is usable again after a rollback.
        file.inTransaction([&] { SqliteStatement::exec(file.handle(), QStringLiteral("SELECT 1")); });
    }
    QCOMPARE(rowsIn(path), rows);
}

QTEST_GUILESS_MAIN(tst_SqliteConnection)
#include "tst_SqliteConnection.moc"
