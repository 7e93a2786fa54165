#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace customer;
using data::DatabaseError;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A customer file whose table pages are overwritten with noise.
QByteArray damagedDatabase()
{
    QTemporaryDir dir;
    Store::createTables(dir.path());
    {
        std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, dir.path()));
        veri->open();
        for (int i = 0; i < 20; ++i) {
            veri->append();
            veri->setAsString(VeriColumn::Isim, QStringLiteral("Müşteri %1").arg(i));
            veri->setAsString(VeriColumn::Detay, QString(3000, u'ş'));
            veri->post();
        }
    }
    QByteArray bytes = fileBytes(dir.filePath(Store::VeriFile));
    const int pageSize = 4096;
    bytes.replace(pageSize, pageSize * 3, QByteArray(pageSize * 3, '\x5a')); // pages 2-4: the table's root
    return bytes;
}

// A customer file made by another program: the expected column names, with
// the declared types given in `types` (the others as the setup declares them)
// and two rows sharing Id 1 where the declared key lets them in.
QByteArray foreignDatabase(const QHash<QString, QString>& types)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(Store::VeriFile);
    {
        data::SqliteConnection file(path, data::SqliteConnection::Mode::CreateNew);
        const QHash<QString, QString> setupTypes = {{VeriColumn::Id, QStringLiteral("INTEGER PRIMARY KEY")},
                                                    {VeriColumn::Ucret, QStringLiteral("REAL")},
                                                    {VeriColumn::Alinan, QStringLiteral("REAL")},
                                                    {VeriColumn::Resim, QStringLiteral("BLOB")}};
        QStringList columns;
        for (const data::FieldDef& f : Store::veriFields())
            if (f.isStored())
                columns << f.name + u' ' + types.value(f.name, setupTypes.value(f.name, QStringLiteral("TEXT")));
        data::SqliteStatement::exec(file.handle(), QStringLiteral("CREATE TABLE Veri (%1)").arg(columns.join(u',')));
        data::SqliteStatement::exec(
            file.handle(), QStringLiteral("INSERT OR IGNORE INTO Veri (Id, Isim) VALUES (1, 'Ahmet'), (1, 'Fatma')"));
    }
    return fileBytes(path);
}

} // namespace

class tst_Store : public QObject {
    Q_OBJECT
private slots:
    void setupProgramCreatesAndRefuses();
    void createRefusesExistingFile_data();
    void createRefusesExistingFile();
    void createFailureLeavesNothing();
    void openErrorsLeaveFilesUntouched_data();
    void openErrorsLeaveFilesUntouched();
};

void tst_Store::setupProgramCreatesAndRefuses()
{
    QTemporaryDir dir;
    QProcess setup;
    setup.setWorkingDirectory(dir.path());
    setup.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProKur"), {});
    QVERIFY(setup.waitForFinished());
    QCOMPARE(setup.exitCode(), 0);

    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, dir.path()));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, dir.path()));
    Store::openTables(*veri, *ayar);
    QVERIFY(veri->isEmpty());
    QCOMPARE(ayar->recordCount(), 1);
    QCOMPARE(ayar->asFloat(AyarColumn::Gun), 0.0);
    QVERIFY(ayar->asBoolean(AyarColumn::Aktif));
    veri.reset();
    ayar.reset();

    const QByteArray before = fileBytes(dir.filePath(Store::VeriFile));
    setup.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProKur"), {});
    QVERIFY(setup.waitForFinished());
    QVERIFY(setup.exitCode() != 0);
    QVERIFY(setup.readAllStandardError().contains("zaten var"));
    QCOMPARE(fileBytes(dir.filePath(Store::VeriFile)), before);
}

void tst_Store::createRefusesExistingFile_data()
{
    QTest::addColumn<QString>("existing");
    QTest::newRow("Veri.db") << Store::VeriFile;
    QTest::newRow("Ayar.db") << Store::AyarFile;
}

void tst_Store::createRefusesExistingFile()
{
    QTemporaryDir dir;
    QFETCH(QString, existing);
    writeFile(dir.filePath(existing), "mine");
    try {
        Store::createTables(dir.path());
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(existing), qPrintable(e.message()));
    }
    QCOMPARE(fileBytes(dir.filePath(existing)), QByteArray("mine"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({existing}));
}

void tst_Store::createFailureLeavesNothing()
{
    // No warning either: the engine's connection is closed before its file goes.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("yok"));
    try {
        Store::createTables(folder);
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QVERIFY2(e.message().contains(folder) && e.message().contains(QStringLiteral("unable to open")),
                 qPrintable(e.message()));
    }
    QVERIFY(QDir(dir.path()).isEmpty());
}

void tst_Store::openErrorsLeaveFilesUntouched_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
    QTest::addColumn<QString>("message");
    QTest::newRow("missing Veri.db") << Store::VeriFile << QByteArray() << "does not exist";
    QTest::newRow("missing Ayar.db") << Store::AyarFile << QByteArray() << "does not exist";
    QTest::newRow("Veri.db not a database")
        << Store::VeriFile << QByteArray("Ahmet;Fatma\n").repeated(100) << "not a database";
    QTest::newRow("Veri.db damaged") << Store::VeriFile << damagedDatabase() << "malformed";
    QTest::newRow("Id a plain integer") << Store::VeriFile << foreignDatabase({{VeriColumn::Id, "INTEGER"}})
                                        << "'Id' of the table 'Veri' is not its integer primary key";
    QTest::newRow("Id a key that is not the row's")
        << Store::VeriFile << foreignDatabase({{VeriColumn::Id, "INT PRIMARY KEY"}})
        << "'Id' of the table 'Veri' is not its integer primary key";
    QTest::newRow("phone in a number column") << Store::VeriFile << foreignDatabase({{VeriColumn::Tel1, "NUMERIC"}})
                                              << "'Tel1' of the table 'Veri' is not of the expected kind";
}

void tst_Store::openErrorsLeaveFilesUntouched()
{
    QTemporaryDir dir;
    Store::createTables(dir.path());
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    const QString path = dir.filePath(file);
    if (contents.isEmpty())
        QFile::remove(path);
    else
        writeFile(path, contents);

    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, dir.path()));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, dir.path()));
    try {
        Store::openTables(*veri, *ayar);
        QFAIL("no error");
    } catch (const DatabaseError& e) {
        QFETCH(QString, message);
        QVERIFY2(e.message().contains(file) && e.message().contains(message), qPrintable(e.message()));
    }
    QVERIFY(!veri->isOpen() && !ayar->isOpen());
    QCOMPARE(fileBytes(path), contents.isEmpty() ? QByteArray("<missing>") : contents);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), contents.isEmpty() ? 1 : 2);
}

QTEST_GUILESS_MAIN(tst_Store)
#include "tst_Store.moc"
