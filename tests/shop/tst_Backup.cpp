#include "Backup.h"
#include "SqliteBackup.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

using namespace customer;
using data::DatabaseError;

namespace {

const QDate firstDay(2026, 3, 1);

// The customer table of `folder`, open as the program holds it.
std::unique_ptr<data::Table> openCustomers(const QString& folder)
{
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    veri->open();
    return veri;
}

void addCustomers(data::Table& veri, int count, int detailSize = 10)
{
    for (int i = 0; i < count; ++i) {
        veri.append();
        veri.setAsString(VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(veri.recordCount() + 1));
        veri.setAsString(VeriColumn::Detay, QString(detailSize, u'ş'));
        veri.post();
    }
}

QString queryText(const QString& file, const QString& sql)
{
    const data::SqliteConnection connection(file, data::SqliteConnection::Mode::ReadOnly);
    data::SqliteStatement statement(connection.handle(), sql);
    return statement.step() ? QString::fromUtf8(statement.text(0)) : QString();
}

int customerCount(const QString& file)
{
    return queryText(file, QStringLiteral("SELECT count(*) FROM Veri")).toInt();
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oneCopyPerDayNewestSevenKept();
    void copyIsWholeAndConsistent();
    void postDuringCopyGoesThroughAndStays();
    void unwritableFolderFailsWithoutPartialCopy_data();
    void unwritableFolderFailsWithoutPartialCopy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Backup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
}

void tst_Backup::cleanup()
{
    m_dir.reset();
}

void tst_Backup::oneCopyPerDayNewestSevenKept()
{
    const QString folder = m_dir->path();
    QCOMPARE(Backup::takeDaily(folder, firstDay), Backup::Outcome::Taken);
    QCOMPARE(Backup::takeDaily(folder, firstDay), Backup::Outcome::AlreadyTaken);
    QStringList expected;
    for (int day = 1; day < 10; ++day)
        QCOMPARE(Backup::takeDaily(folder, firstDay.addDays(day)), Backup::Outcome::Taken);
    for (int day = 3; day < 10; ++day)
        expected << firstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(Backup::copiedDays(folder), expected);
    QCOMPARE(QDir(Backup::copyFolder(folder, firstDay.addDays(9))).entryList(QDir::Files),
             QStringList({Store::AyarFile, Store::VeriFile}));
}

void tst_Backup::copyIsWholeAndConsistent()
{
    // The program is running: its latest posts may still sit in the log beside the file.
    const auto veri = openCustomers(m_dir->path());
    addCustomers(*veri, 50, 3000);
    QCOMPARE(Backup::takeDaily(m_dir->path(), firstDay), Backup::Outcome::Taken);

    const QDir copy(Backup::copyFolder(m_dir->path(), firstDay));
    for (const QString& file : {Store::VeriFile, Store::AyarFile})
        QCOMPARE(queryText(copy.filePath(file), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(customerCount(copy.filePath(Store::VeriFile)), 50);
    QCOMPARE(queryText(copy.filePath(Store::VeriFile), QStringLiteral("SELECT Isim FROM Veri WHERE Id = 50")),
             QStringLiteral("Müşteri 50"));
}

void tst_Backup::postDuringCopyGoesThroughAndStays()
{
    const QString veriFile = QDir(m_dir->path()).filePath(Store::VeriFile);
    const QString copyFile = QDir(m_dir->path()).filePath(QStringLiteral("kopya.db"));
    auto veri = openCustomers(m_dir->path());
    addCustomers(*veri, 40, 100000); // several copy steps' worth

    data::SqliteBackup copy(veriFile, copyFile);
    QVERIFY(!copy.step()); // the copy is under way and holds its read
    QElapsedTimer post;
    post.start();
    addCustomers(*veri, 1);
    QVERIFY2(post.elapsed() < 500, qPrintable(QStringLiteral("the post took %1 ms").arg(post.elapsed())));
    while (!copy.step()) {}

    QCOMPARE(queryText(copyFile, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(customerCount(copyFile), 40); // as it was when the copy began
    veri.reset();
    QCOMPARE(customerCount(veriFile), 41);
}

void tst_Backup::unwritableFolderFailsWithoutPartialCopy_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("Yedek is a file") << QStringLiteral("file Yedek");
    QTest::newRow("side folder taken by a file") << QStringLiteral("file Yedek/2026-03-01.yarim");
    QTest::newRow("read-only Yedek") << QStringLiteral("read-only Yedek");
}

void tst_Backup::unwritableFolderFailsWithoutPartialCopy()
{
    QFETCH(QString, obstacle);
    const QDir folder(m_dir->path());
    const QString path = folder.filePath(obstacle.section(u' ', 1));
    if (obstacle.startsWith(QStringLiteral("file"))) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(folder.mkdir(Backup::FolderName));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }
    try {
        Backup::takeDaily(m_dir->path(), firstDay);
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Günlük yedek alınamadı: ")), qPrintable(e.message()));
    }
    QVERIFY(!QFileInfo::exists(Backup::copyFolder(m_dir->path(), firstDay)));
    QVERIFY(Backup::copiedDays(m_dir->path()).isEmpty());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
