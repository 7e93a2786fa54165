#include "ErrorOf.h"
#include "PgConnection.h"
#include "ServerChoice.h"
#include "Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace customer;
using support::errorOf;

// BriloPro's two tables on a server: set up by BriloProKur --sunucu, chosen
// by a data folder's Baglanti.ini, and the files a folder holds then left
// alone. Each test has a schema of its own on the server
// tests/with-server.sh starts, named in the address.
class tst_ServerStore : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void setupThenBothTablesOpen();
    void setupRefusesExistingTables();
    void badConnectionFileRefused_data();
    void badConnectionFileRefused();

private:
    QString address() const { return QStringLiteral("options='-csearch_path=%1'").arg(m_schema); }
    // Runs the setup program in `folder`; its exit code.
    int runSetup(const QString& folder) const;

    QString m_schema;
};

void tst_ServerStore::init()
{
    static int made = 0;
    m_schema = QStringLiteral("s_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    data::PgConnection(QString()).exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
}

void tst_ServerStore::cleanup()
{
    data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
}

int tst_ServerStore::runSetup(const QString& folder) const
{
    QProcess setup;
    setup.setWorkingDirectory(folder);
    setup.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProKur"), {QStringLiteral("--sunucu"), address()});
    if (!setup.waitForFinished(20000))
        return -1;
    return setup.exitCode();
}

void tst_ServerStore::setupThenBothTablesOpen()
{
    QTemporaryDir folder;
    QCOMPARE(runSetup(folder.path()), 0);
    QCOMPARE(ServerChoice::serverAddress(folder.path()), address());
    {
        std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder.path()));
        std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder.path()));
        Store::openTables(*veri, *ayar);
        QCOMPARE(ayar->recordCount(), 1);
        QVERIFY(ayar->asBoolean(AyarColumn::Aktif));
        veri->append();
        veri->setAsString(VeriColumn::Isim, QStringLiteral("Gülşen Çağlar"));
        veri->post();
    }
    // Another counter with the same Baglanti.ini sees the customer; no file is made.
    QTemporaryDir other;
    QVERIFY(QFile::copy(QDir(folder.path()).filePath(ServerChoice::FileName),
                        QDir(other.path()).filePath(ServerChoice::FileName)));
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, other.path()));
    veri->open();
    QCOMPARE(veri->asString(VeriColumn::Isim), QStringLiteral("Gülşen Çağlar"));
    QCOMPARE(QDir(other.path()).entryList(QDir::Files), QStringList({ServerChoice::FileName}));
}

void tst_ServerStore::setupRefusesExistingTables()
{
    QTemporaryDir first, second;
    QCOMPARE(runSetup(first.path()), 0);
    QCOMPARE(runSetup(second.path()), 1);
    QVERIFY(!QFile::exists(QDir(second.path()).filePath(ServerChoice::FileName)));
    data::PgResult rows = data::PgConnection(address()).exec(QStringLiteral("SELECT count(*) FROM ayar"));
    QVERIFY(rows.step());
    QCOMPARE(rows.id(0), 1);
}

void tst_ServerStore::badConnectionFileRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no section") << QByteArray("Adres=dbname=x\n") << "[Sunucu] bölümünün Adres satırı yok";
    QTest::newRow("no address") << QByteArray("[Sunucu]\nAdrs=dbname=x\n") << "[Sunucu] bölümünün Adres satırı yok";
    QTest::newRow("empty address") << QByteArray("[Sunucu]\nAdres=\n") << "[Sunucu] bölümünün Adres satırı yok";
    QTest::newRow("address libpq refuses")
        << QByteArray("[Sunucu]\nAdres=postgresql:///magaza?zaman=5\n") << "invalid URI query parameter: \"zaman\"";
    QTest::newRow("tables not set up") << QByteArray("[Sunucu]\nAdres=dbname=postgres\n") << "'veri' is missing";
}

// One clear message, and neither the folder nor the server gains anything.
void tst_ServerStore::badConnectionFileRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QFile file(QDir(folder.path()).filePath(ServerChoice::FileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    const QString error = errorOf([&] {
        std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder.path()));
        std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder.path()));
        Store::openTables(*veri, *ayar);
    });
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({ServerChoice::FileName}));
}

QTEST_GUILESS_MAIN(tst_ServerStore)
#include "tst_ServerStore.moc"
