/*
 * Runs the daily backup on freshly created tables in a temporary folder and inspects what it
 * leaves on disk. The day is passed to takeDaily() as an argument, so the tests walk through a
 * calendar of their own and then compare copiedDays(), the folders and the files with what should
 * remain. Copied tables are read through a separate read-only connection, never through the open
 * table. One test drives SqliteBackup step by step instead, to post a record while a copy is under
 * way. init() must have created the tables before a test opens or copies them.
 */
#include "Backup.h"
#include "SqliteBackup.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

using namespace customer;
using data::DatabaseError;

namespace {

// A fixed day, since the rows below spell out folder names that depend on it, such as
// Yedek/2026-03-01.
const QDate firstDay(2026, 3, 1);

// The customer table of `folder`, open as the program holds it.
std::unique_ptr<data::Table> openCustomers(const QString& folder)
{
    // The caller owns the table and has to keep it alive for as long as the test needs the program
    // to appear running.
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    veri->open();
    return veri;
}

void addCustomers(data::Table& veri, int count, int detailSize = 10)
{
    for (int i = 0; i < count; ++i) {
        veri.append();
        // The appended record does not count until it is posted, so the fiftieth customer is named
        // from 49 + 1. Numbering goes on over several calls: one more customer after 40 becomes
        // number 41.
        veri.setAsString(VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(veri.recordCount() + 1));
        veri.setAsString(VeriColumn::Detay, QString(detailSize, u'ş'));
        veri.post();
    }
}

// Gives the first column of the first row, or an empty string when the query yields no row. The
// statement is declared after the connection so that it is destroyed first.
QString queryText(const QString& file, const QString& sql)
{
    const data::SqliteConnection connection(file, data::SqliteConnection::Mode::ReadOnly);
    data::SqliteStatement statement(connection.handle(), sql);
    return statement.step() ? QString::fromUtf8(statement.text(0)) : QString();
}

int customerCount(const QString& file)
{
    // count(*) yields a row even for an empty table, so 0 is a counted result here.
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
    void pruningTouchesOnlyItsOwnCopies_data();
    void pruningTouchesOnlyItsOwnCopies();
    void clockSetBackKeepsTheNewCopy();
    void unwritableFolderFailsWithoutPartialCopy_data();
    void unwritableFolderFailsWithoutPartialCopy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Backup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // The tables start without customers; tests that need some add them through addCustomers().
    Store::createTables(m_dir->path());
}

// Deletes the folder after each row. Tables opened by a test are locals and therefore already gone
// by then.
void tst_Backup::cleanup()
{
    m_dir.reset();
}

void tst_Backup::oneCopyPerDayNewestSevenKept()
{
    const QString folder = m_dir->path();
    QCOMPARE(Backup::takeDaily(folder, firstDay), Backup::Outcome::Taken);
    // The second call on the same day must leave the existing copy alone and say so.
    QCOMPARE(Backup::takeDaily(folder, firstDay), Backup::Outcome::AlreadyTaken);
    QStringList expected;
    for (int day = 1; day < 10; ++day)
        QCOMPARE(Backup::takeDaily(folder, firstDay.addDays(day)), Backup::Outcome::Taken);
    // Ten days were copied, offsets 0 to 9. The newest seven are offsets 3 to 9, that is
    // 2026-03-04 to 2026-03-10, listed oldest first.
    for (int day = 3; day < 10; ++day)
        expected << firstDay.addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(Backup::copiedDays(folder), expected);
    // Hidden files are not listed here, which is why the marker is absent;
    // copyIsWholeAndConsistent() lists them and expects it.
    QCOMPARE(QDir(Backup::copyFolder(folder, firstDay.addDays(9))).entryList(QDir::Files),
             QStringList({Store::AyarFile, Store::VeriFile}));
}

void tst_Backup::copyIsWholeAndConsistent()
{
    // The program is running: its latest posts may still sit in the log beside the file.
    const auto veri = openCustomers(m_dir->path());
    // The table stays open during the backup, so a copy made of the main file alone could lack
    // records that are still in the log.
    addCustomers(*veri, 50, 3000);
    QCOMPARE(Backup::takeDaily(m_dir->path(), firstDay), Backup::Outcome::Taken);

    const QDir copy(Backup::copyFolder(m_dir->path(), firstDay));
    // The exact list also rules out a log or shared-memory file left beside the copied tables.
    QCOMPARE(copy.entryList(QDir::Files | QDir::Hidden),
             QStringList({Backup::MarkerName, Store::AyarFile, Store::VeriFile}));
    for (const QString& file : {Store::VeriFile, Store::AyarFile}) {
        QCOMPARE(queryText(copy.filePath(file), QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // Rollback journal: a reader needs no log or shared memory beside the copy,
        // so it opens from read-only media.
        QCOMPARE(queryText(copy.filePath(file), QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
        QFile header(copy.filePath(file));
        QVERIFY(header.open(QIODevice::ReadOnly));
        // Bytes 18 and 19 of an SQLite file are its write and read format versions: 1 stands for a
        // rollback journal, 2 for write-ahead logging. They are read raw, so no connection can
        // influence the answer.
        QCOMPARE(header.read(20).mid(18), QByteArray("\x01\x01"));
    }
    QCOMPARE(customerCount(copy.filePath(Store::VeriFile)), 50);
    QCOMPARE(queryText(copy.filePath(Store::VeriFile), QStringLiteral("SELECT Isim FROM Veri WHERE Id = 50")),
             QStringLiteral("Müşteri 50"));
}

void tst_Backup::postDuringCopyGoesThroughAndStays()
{
    const QString veriFile = QDir(m_dir->path()).filePath(Store::VeriFile);
    const QString copyFile = QDir(m_dir->path()).filePath(QStringLiteral("kopya.db"));
    auto veri = openCustomers(m_dir->path());
    // Each detail is 100000 characters of two bytes, about 8 MB in all. With too little data the
    // first step would finish the copy, and nothing could be posted in between.
    addCustomers(*veri, 40, 100000); // several copy steps' worth

    data::SqliteBackup copy(veriFile, copyFile);
    QVERIFY(!copy.step()); // the copy is under way and holds its read
    // A post held back by the copy would fail after the busy timeout; this one
    // is on disk, for any other reader, while the copy still holds its read.
    addCustomers(*veri, 1);
    // Counted over a connection of its own, so the 41st record must be committed and not just
    // visible to the table that posted it.
    QCOMPARE(customerCount(veriFile), 41);
    // step() returns true once the copy is complete, so the loop body has nothing to do.
    while (!copy.step()) {}

    QCOMPARE(queryText(copyFile, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    QCOMPARE(customerCount(copyFile), 40); // as it was when the copy began
}

void tst_Backup::pruningTouchesOnlyItsOwnCopies_data()
{
    // "own PATH": a folder as a copy of ours looks (marker and tables);
    // "user PATH": a folder with someone's file in it; "link PATH TARGET".
    QTest::addColumn<QStringList>("planted");
    QTest::addColumn<QStringList>("kept"); // files that must still be there afterwards
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<int>("ownCopies"); // copiedDays afterwards
    // Without a marker the folder is not ours, whatever its name: it is neither removed nor
    // counted. The nine copies taken by the test are pruned to seven as usual.
    QTest::newRow("a user's date-named folder")
        << QStringList {QStringLiteral("user Yedek/2020-01-01")}
        << QStringList {QStringLiteral("Yedek/2020-01-01/fatura.pdf")} << QStringList() << 7;
    // Marker and table are there, but one foreign file is enough to keep the whole folder and to
    // leave it out of the count.
    QTest::newRow("an old copy the user put a file into")
        << QStringList {QStringLiteral("own Yedek/2020-01-01"), QStringLiteral("user Yedek/2020-01-01")}
        << QStringList {QStringLiteral("Yedek/2020-01-01/fatura.pdf"), QStringLiteral("Yedek/2020-01-01/Veri.db")}
        << QStringList() << 7;
    // The link's target is relative to Yedek, hence the two dots. Neither the link nor the folder
    // behind it may be removed, though that folder looks like a copy of ours.
    QTest::newRow("a date-named link") << QStringList {QStringLiteral("own disari"),
                                                       QStringLiteral("link Yedek/2020-01-01 ../disari")}
                                       << QStringList {QStringLiteral("Yedek/2020-01-01"),
                                                       QStringLiteral("disari/Veri.db")}
                                       << QStringList() << 7;
    // Copies are still written through the link, but nothing behind it is pruned: 2 planted and 9
    // taken make 11.
    QTest::newRow("Yedek is a link") << QStringList {QStringLiteral("own disari/2020-01-01"),
                                                     QStringLiteral("own disari/2020-01-02"),
                                                     QStringLiteral("link Yedek disari")}
                                     << QStringList {QStringLiteral("disari/2020-01-01/Veri.db"),
                                                     QStringLiteral("disari/2026-03-01/Veri.db")}
                                     << QStringList() << 2 + 9;
    // A copy dated after today is counted by copiedDays() but neither pruned nor given one of the
    // seven places, hence 7 + 1.
    QTest::newRow("a date after today") << QStringList {QStringLiteral("own Yedek/2099-01-01")}
                                        << QStringList {QStringLiteral("Yedek/2099-01-01/Veri.db")} << QStringList()
                                        << 7 + 1;
    // Four, two and two digits are not enough; a name that is no calendar date is left alone and
    // not counted.
    QTest::newRow("an impossible date") << QStringList {QStringLiteral("own Yedek/9999-99-99")}
                                        << QStringList {QStringLiteral("Yedek/9999-99-99/Veri.db")} << QStringList()
                                        << 7;
    // A leftover side folder goes if it holds only our own files, and stays if someone's file is
    // in it. Neither kind counts as a copy.
    QTest::newRow("side folders of earlier days")
        << QStringList {QStringLiteral("own Yedek/2020-01-01.yarim"), QStringLiteral("user Yedek/2020-01-02.yarim")}
        << QStringList {QStringLiteral("Yedek/2020-01-02.yarim/fatura.pdf")}
        << QStringList {QStringLiteral("Yedek/2020-01-01.yarim")} << 7;
}

void tst_Backup::pruningTouchesOnlyItsOwnCopies()
{
    QFETCH(QStringList, planted);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, removed);
    QFETCH(int, ownCopies);
    const QDir folder(m_dir->path());
    for (const QString& plant : planted) {
        // Splitting at spaces works because no planted path contains one.
        const QStringList words = plant.split(u' ');
        const QString path = folder.filePath(words[1]);
        if (words[0] == QStringLiteral("link")) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // The target is stored as written, so a relative one is resolved from the folder that
            // holds the link.
            QVERIFY(QFile::link(words[2], path));
            continue;
        }
        // Succeeds for an existing folder too, which lets an "own" and a "user" entry fill the
        // same one.
        QVERIFY(QDir().mkpath(path));
        // The planted table is just a few bytes of text and the second table is missing, yet such
        // folders count as ours: marker and file names decide, not the content.
        const QStringList files = words[0] == QStringLiteral("own") ? QStringList {Backup::MarkerName, Store::VeriFile}
                                                                    : QStringList {QStringLiteral("fatura.pdf")};
        for (const QString& name : files) {
            QFile file(QDir(path).filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("planted") > 0);
        }
    }
    for (int day = 0; day < 9; ++day)
        QCOMPARE(Backup::takeDaily(folder.path(), firstDay.addDays(day)), Backup::Outcome::Taken);

    // exists() follows links and would deny one whose target is gone, so the link itself is
    // accepted as well.
    for (const QString& path : kept)
        QVERIFY2(QFileInfo(folder.filePath(path)).exists() || QFileInfo(folder.filePath(path)).isSymLink(),
                 qPrintable(path));
    for (const QString& path : removed)
        QVERIFY2(!QFileInfo::exists(folder.filePath(path)), qPrintable(path));
    QCOMPARE(Backup::copiedDays(folder.path()).size(), ownCopies);
    // Offset 8 is the last day taken, 2026-03-09; pruning must never cost the newest copy.
    QVERIFY(QFileInfo::exists(Backup::copyFolder(folder.path(), firstDay.addDays(8))));
}

void tst_Backup::clockSetBackKeepsTheNewCopy()
{
    const QString folder = m_dir->path();
    for (int day = 0; day < Backup::KeptCopies; ++day)
        QCOMPARE(Backup::takeDaily(folder, firstDay.addDays(day)), Backup::Outcome::Taken);
    const QDate setBack = firstDay.addYears(-1);
    // This copy is older than all the others, so pruning by date alone would delete it at once.
    // The others now lie after today and do not compete with it, which leaves KeptCopies + 1.
    QCOMPARE(Backup::takeDaily(folder, setBack), Backup::Outcome::Taken);
    QCOMPARE(customerCount(QDir(Backup::copyFolder(folder, setBack)).filePath(Store::VeriFile)), 0);
    QCOMPARE(Backup::copiedDays(folder).size(), Backup::KeptCopies + 1);
}

void tst_Backup::unwritableFolderFailsWithoutPartialCopy_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("message"); // what follows "Günlük yedek alınamadı: "
    QTest::newRow("Yedek is a file") << QStringLiteral("file Yedek") << QStringLiteral("klasörü oluşturulamadı");
    QTest::newRow("side folder taken by a file")
        << QStringLiteral("file Yedek/2026-03-01.yarim") << QStringLiteral("klasörüne yazılamıyor");
    QTest::newRow("a user's folder under today's name")
        << QStringLiteral("file Yedek/2026-03-01/fatura.pdf") << QStringLiteral("yaptığı bir yedek değil");
    QTest::newRow("table file damaged") << QStringLiteral("file Veri.db")
                                        << QStringLiteral("'Veri.db' kopyalanamadı: file is not a database");
    QTest::newRow("read-only Yedek") << QStringLiteral("read-only Yedek") << QStringLiteral("klasörüne yazılamıyor");
}

void tst_Backup::unwritableFolderFailsWithoutPartialCopy()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, message);
    const QDir folder(m_dir->path());
    // Takes everything after the first space, so the first word is the kind of obstacle and the
    // rest its path.
    const QString path = folder.filePath(obstacle.section(u' ', 1));
    if (obstacle.startsWith(QStringLiteral("file"))) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        // Opening for writing truncates, so in the Veri.db row 5500 bytes of text replace the
        // table made by init().
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray("not a copy\n").repeated(500)) > 0);
    } else {
        if (geteuid() == 0)
            QSKIP("the superuser writes into read-only folders");
        QVERIFY(folder.mkdir(Backup::FolderName));
        // Read and execute without write: the folder can be listed and entered, but nothing can be
        // created in it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
    }
    try {
        Backup::takeDaily(m_dir->path(), firstDay);
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().startsWith(QStringLiteral("Günlük yedek alınamadı: ")) && e.message().contains(message),
                 qPrintable(e.message()));
    }
    QVERIFY(Backup::copiedDays(m_dir->path()).isEmpty());
    // Asks for a folder and not for mere existence, because one row plants a plain file under
    // exactly this name.
    QVERIFY(!QFileInfo(Backup::copyFolder(m_dir->path(), firstDay) + QStringLiteral(".yarim")).isDir());
    // The obstacle belongs to the user, so the failed backup must not have removed or replaced it.
    if (obstacle.startsWith(QStringLiteral("file")))
        QVERIFY(QFileInfo(path).isFile());
    // Gives the write permission back before cleanup() deletes the temporary folder.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
