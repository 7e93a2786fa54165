#include "Backup.h"
#include "ErrorOf.h"
#include "PgConnection.h"
#include "ServerChoice.h"
#include "ServerMove.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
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
    void settingsRowsOnTheServer_data();
    void settingsRowsOnTheServer();
    void badConnectionFileRefused_data();
    void badConnectionFileRefused();
    void moveKeepsEveryValue();
    void moveOfAnUnfitValueChangesNothing_data();
    void moveOfAnUnfitValueChangesNothing();
    void moveLeavesTheTablesAsSetUp();
    void changeOnTheServerShowsInItsChecksum_data();
    void changeOnTheServerShowsInItsChecksum();
    void dailySnapshotOpensAsPlainFiles();
    void stoppedSnapshotLeavesNothing();
    void snapshotLogsInWithTypedPassword();
    void exportReadsTheServer_data();
    void exportReadsTheServer();

private:
    QString address() const { return QStringLiteral("options='-csearch_path=%1'").arg(m_schema); }
    // Runs the setup program in `folder`; its exit code and what it printed.
    int runSetup(const QString& folder, const QStringList& more = {}, QString* printed = nullptr) const;
    // Runs the export program in `folder`; what it wrote into `target`, empty on failure.
    static QByteArray runExport(const QString& folder, const QString& format, const QString& target);
    bool serverHasTables() const;
    // The columns, keys, indexes and triggers of the test's schema, each a line.
    QStringList tableShape() const;
    // A folder whose files were moved onto the server, then changed there.
    void moveThenChange(const QString& folder) const;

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

int tst_ServerStore::runSetup(const QString& folder, const QStringList& more, QString* printed) const
{
    QProcess setup;
    setup.setWorkingDirectory(folder);
    setup.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProKur"),
                QStringList {QStringLiteral("--sunucu"), address()} + more);
    if (!setup.waitForFinished(20000))
        return -1;
    if (printed)
        *printed = QString::fromUtf8(setup.readAllStandardOutput() + setup.readAllStandardError());
    return setup.exitCode();
}

QByteArray tst_ServerStore::runExport(const QString& folder, const QString& format, const QString& target)
{
    QProcess exporter;
    exporter.setWorkingDirectory(folder);
    exporter.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProAktar"), {format, target});
    if (!exporter.waitForFinished(20000) || exporter.exitCode() != 0)
        return {};
    QFile written(target);
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

bool tst_ServerStore::serverHasTables() const
{
    data::PgResult found = data::PgConnection(address()).exec(QStringLiteral("SELECT to_regclass('veri')"));
    return found.step() && !found.isNull(0);
}

QStringList tst_ServerStore::tableShape() const
{
    data::PgParams schema;
    schema.add(m_schema, data::FieldKind::String);
    data::PgResult found = data::PgConnection(address()).exec(
        QStringLiteral(
            "SELECT c.relname || ' ' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' '"
            "  || a.attnotnull || ' ' || a.attidentity::text FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid"
            "  WHERE c.relnamespace = to_regnamespace($1) AND a.attnum > 0 AND NOT a.attisdropped"
            " UNION ALL SELECT c.relname || ' ' || k.conname || ' ' || pg_get_constraintdef(k.oid)"
            "  FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid WHERE c.relnamespace = to_regnamespace($1)"
            " UNION ALL SELECT indexdef FROM pg_indexes WHERE schemaname = $1"
            " UNION ALL SELECT c.relname || ' ' || t.tgname || ' ' || t.tgenabled::text FROM pg_trigger t"
            "  JOIN pg_class c ON c.oid = t.tgrelid WHERE c.relnamespace = to_regnamespace($1) AND NOT t.tgisinternal"
            " ORDER BY 1"),
        schema);
    QStringList lines;
    while (found.step())
        lines << QString::fromUtf8(found.text(0));
    return lines;
}

namespace {

// A folder's files with the values a move must carry exactly.
void fillFiles(const QString& folder)
{
    Store::createTables(folder);
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder));
    Store::openTables(*veri, *ayar);
    QByteArray everyByte;
    for (int b = 0; b < 600; ++b)
        everyByte.append(char(b * 7));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    image.save(&buffer, "PNG");
    for (const QString& isim : {QStringLiteral("Gülşen Çağlar"), QStringLiteral("İlker Öztürk")}) {
        const QByteArray picture = veri->recordCount() == 0 ? everyByte : png;
        veri->append();
        veri->setAsString(VeriColumn::Isim, isim);
        veri->setAsString(VeriColumn::Adres, QStringLiteral("Çarşı Sk. 3\nKat 2\r\nŞişli"));
        veri->setAsString(VeriColumn::DogumGunu, QStringLiteral("31.02.19"));
        // What the COPY text form reads as NULL, a field break, an escape or its end.
        veri->setAsString(VeriColumn::Not1, QStringLiteral("\\N\tsekme\\.\\"));
        veri->setAsString(VeriColumn::IslemTarihi, QStringLiteral("01.03.2026"));
        veri->setAsFloat(VeriColumn::Ucret, 1234.56);
        veri->setBlob(VeriColumn::Resim, picture);
        veri->post();
    }
    veri->last();
    veri->remove(); // a gap in the ids
    veri->append();
    veri->post(); // an empty card
    ayar->edit();
    ayar->setAsString(AyarColumn::Konu, QStringLiteral("Doğum günü"));
    ayar->post();
}

// Every stored value of every row, read through the table layer.
QStringList everyValue(data::Table& table)
{
    QStringList values;
    for (table.first(); !table.eof(); table.next())
        for (const data::FieldDef& f : table.fields())
            if (f.isStored())
                values << (f.kind == data::FieldKind::Blob ? QString::fromLatin1(table.asBlob(f.name).toHex())
                                                           : table.asString(f.name));
    return values;
}

} // namespace

void tst_ServerStore::moveKeepsEveryValue()
{
    QTemporaryDir folder;
    fillFiles(folder.path());
    QString printed;
    QCOMPARE(runSetup(folder.path(), {QStringLiteral("--tasi")}, &printed), 0);
    QVERIFY2(printed.contains(QStringLiteral("Veri: 2 rows in the file, 2 on the server")), qPrintable(printed));
    QVERIFY2(!printed.contains(QStringLiteral("≠")), qPrintable(printed));

    const QString veriFile = QDir(folder.path()).filePath(Store::VeriFile);
    const QString ayarFile = QDir(folder.path()).filePath(Store::AyarFile);
    data::Table fileVeri(veriFile, Store::VeriTable, Store::veriFields());
    data::Table fileAyar(ayarFile, Store::AyarTable, Store::ayarFields());
    std::unique_ptr<data::Table> serverVeri(Store::createTable1(nullptr, folder.path()));
    std::unique_ptr<data::Table> serverAyar(Store::createTable2(nullptr, folder.path()));
    Store::openTables(*serverVeri, *serverAyar);
    Store::openTables(fileVeri, fileAyar);
    QCOMPARE(everyValue(*serverVeri), everyValue(fileVeri));
    QCOMPARE(everyValue(*serverAyar), everyValue(fileAyar));
    // New cards go on after the highest id moved.
    serverVeri->append();
    serverVeri->post();
    QCOMPARE(serverVeri->asString(VeriColumn::Id), QString::number(fileVeri.recordCount() + 2));
}

void tst_ServerStore::moveOfAnUnfitValueChangesNothing_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Fits in the file but not in its column on the server.
    QTest::newRow("name too long") << VeriColumn::Isim << QStringLiteral("Ş").repeated(60)
                                   << QStringLiteral("too long");
    // The program reads it as no date at all.
    QTest::newRow("not a date") << VeriColumn::IslemTarihi << QStringLiteral("2026-02-31")
                                << QStringLiteral("not a date");
}

void tst_ServerStore::moveOfAnUnfitValueChangesNothing()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QTemporaryDir folder;
    fillFiles(folder.path());
    {
        data::SqliteConnection file(QDir(folder.path()).filePath(Store::VeriFile),
                                    data::SqliteConnection::Mode::ReadWrite);
        data::SqliteStatement unfit(file.handle(), QStringLiteral("UPDATE Veri SET \"%1\"=?1 WHERE Id=1").arg(column));
        unfit.bind(1, value, data::FieldKind::String);
        unfit.run();
    }
    QString printed;
    QCOMPARE(runSetup(folder.path(), {QStringLiteral("--tasi")}, &printed), 1);
    QVERIFY2(printed.contains(message), qPrintable(printed));
    QVERIFY(!serverHasTables());
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(ServerChoice::FileName)));
}

// The move builds the primary key after the rows are in; the tables end
// exactly as the set-up alone makes them.
void tst_ServerStore::moveLeavesTheTablesAsSetUp()
{
    QTemporaryDir moved, empty;
    fillFiles(moved.path());
    QCOMPARE(runSetup(moved.path(), {QStringLiteral("--tasi")}), 0);
    const QStringList afterMove = tableShape();
    QVERIFY2(afterMove.contains(QStringLiteral("veri veri_pkey PRIMARY KEY (id)")), qPrintable(afterMove.join(u'\n')));
    data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE; CREATE SCHEMA %1").arg(m_schema));
    QCOMPARE(runSetup(empty.path()), 0);
    QCOMPARE(afterMove, tableShape());
}

void tst_ServerStore::changeOnTheServerShowsInItsChecksum_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("change");
    QTest::newRow("one letter") << VeriColumn::Isim
                                << QStringLiteral("UPDATE veri SET isim = 'Gülşen ÇağlaR' WHERE id = 1");
    QTest::newRow("one bit of the picture")
        << VeriColumn::Resim
        << QStringLiteral("UPDATE veri SET resim = set_byte(resim, 599, get_byte(resim, 599) # 1)");
    QTest::newRow("nothing and empty") << VeriColumn::Not2
                                       << QStringLiteral(
                                              "UPDATE veri SET not2 = CASE WHEN not2 IS NULL THEN '' END WHERE id = 1");
    QTest::newRow("moved to another row")
        << VeriColumn::Isim << QStringLiteral("UPDATE veri SET isim = CASE WHEN isim IS NULL THEN 'Gülşen Çağlar' END");
    QTest::newRow("last bits of an amount")
        << VeriColumn::Ucret << QStringLiteral("UPDATE veri SET ucret = ucret + 1e-12 WHERE id = 1");
    QTest::newRow("a day later") << VeriColumn::IslemTarihi
                                 << QStringLiteral("UPDATE veri SET islemtarihi = islemtarihi + 1 WHERE id = 1");
}

// A value changed on the server after the move changes its column's
// checksum, and only that one: the comparison would refuse the move.
void tst_ServerStore::changeOnTheServerShowsInItsChecksum()
{
    QFETCH(QString, column);
    QFETCH(QString, change);
    QTemporaryDir folder;
    fillFiles(folder.path());
    ServerMove::Comparison moved;
    ServerMove::Tally changed;
    Store::createServerTables(address(), folder.path(), [&](data::PgConnection& server) {
        moved = ServerMove::run(server, folder.path()).first();
        server.exec(change);
        changed = ServerMove::serverTally(server, Store::VeriTable, Store::veriFields());
    });
    QCOMPARE(moved.server, moved.file);
    QCOMPARE(changed.rows, moved.file.rows);
    for (int c = 0; c < moved.columns.size(); ++c)
        QVERIFY2((changed.checksums[c] != moved.file.checksums[c]) == (moved.columns[c] == column),
                 qPrintable(moved.columns[c]));
}

void tst_ServerStore::moveThenChange(const QString& folder) const
{
    fillFiles(folder);
    QCOMPARE(runSetup(folder, {QStringLiteral("--tasi")}), 0);
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder));
    Store::openTables(*veri, *ayar);
    veri->edit();
    veri->setAsString(VeriColumn::Isim, QStringLiteral("Ödül Şahin"));
    veri->post();
    ayar->edit();
    ayar->setAsString(AyarColumn::Uyari, QStringLiteral("Sunucuda yazıldı"));
    ayar->post();
}

// The day's copy of a folder on a server holds the server's rows, not the
// stale files left beside Baglanti.ini, in files the program opens alone.
void tst_ServerStore::dailySnapshotOpensAsPlainFiles()
{
    QTemporaryDir folder;
    moveThenChange(folder.path());
    const QDate today(2026, 12, 14);
    QCOMPARE(Backup::takeDaily(folder.path(), today), Backup::Outcome::Taken);

    const QDir copy(Backup::copyFolder(folder.path(), today));
    QCOMPARE(copy.entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({Backup::MarkerName, Store::AyarFile, Store::VeriFile}));
    for (const QString& file : {Store::VeriFile, Store::AyarFile}) {
        QFile header(copy.filePath(file));
        QVERIFY(header.open(QIODevice::ReadOnly));
        QCOMPARE(header.read(20).mid(18), QByteArray("\x01\x01")); // rollback journal: opens from read-only media
    }
    std::unique_ptr<data::Table> serverVeri(Store::createTable1(nullptr, folder.path()));
    std::unique_ptr<data::Table> serverAyar(Store::createTable2(nullptr, folder.path()));
    std::unique_ptr<data::Table> copyVeri(Store::createTable1(nullptr, copy.path()));
    std::unique_ptr<data::Table> copyAyar(Store::createTable2(nullptr, copy.path()));
    Store::openTables(*serverVeri, *serverAyar);
    Store::openTables(*copyVeri, *copyAyar);
    const QStringList customers = everyValue(*copyVeri);
    QVERIFY(customers.contains(QStringLiteral("Ödül Şahin")));
    QCOMPARE(customers, everyValue(*serverVeri));
    QCOMPARE(everyValue(*copyAyar), everyValue(*serverAyar));
    QCOMPARE(copyAyar->asString(AyarColumn::Uyari), QStringLiteral("Sunucuda yazıldı"));
}

void tst_ServerStore::stoppedSnapshotLeavesNothing()
{
    QTemporaryDir folder;
    moveThenChange(folder.path());
    std::stop_source stop;
    stop.request_stop();
    QCOMPARE(Backup::takeDaily(folder.path(), QDate(2026, 12, 14), stop.get_token()), Backup::Outcome::Stopped);
    QVERIFY(QDir(QDir(folder.path()).filePath(Backup::FolderName))
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A password typed at start-up and not kept in libpq's file serves the day's
// copy too; without it the copy is refused, with nothing left behind.
void tst_ServerStore::snapshotLogsInWithTypedPassword()
{
    QTemporaryDir folder;
    moveThenChange(folder.path());
    const QString role = QStringLiteral("r") + m_schema;
    data::PgConnection admin {QString()};
    admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'ya:zar\\'").arg(role));
    admin.exec(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(m_schema, role));
    admin.exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2").arg(m_schema, role));
    QFile::remove(QDir(folder.path()).filePath(ServerChoice::FileName));
    ServerChoice::write(folder.path(), QStringLiteral("host=127.0.0.1 user=%1 %2").arg(role, address()));

    const QDate today(2026, 12, 14);
    QVERIFY(!errorOf([&] { Backup::takeDaily(folder.path(), today); }).isEmpty());
    QVERIFY(!QFileInfo::exists(Backup::copyFolder(folder.path(), today)));
    QCOMPARE(Backup::takeDaily(folder.path(), today, {}, QStringLiteral("ya:zar\\")), Backup::Outcome::Taken);
    QVERIFY(QFileInfo::exists(QDir(Backup::copyFolder(folder.path(), today)).filePath(Store::VeriFile)));
    admin.exec(QStringLiteral("DROP OWNED BY %1").arg(role));
    admin.exec(QStringLiteral("DROP ROLE %1").arg(role));
}

void tst_ServerStore::exportReadsTheServer_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("csv") << QStringLiteral("csv");
    QTest::newRow("vcf") << QStringLiteral("vcf");
}

// The export of a folder on a server is the export its files made before
// the move, byte for byte, until a card changes on the server.
void tst_ServerStore::exportReadsTheServer()
{
    QFETCH(QString, format);
    QTemporaryDir folder;
    fillFiles(folder.path());
    const QString target = QDir(folder.path()).filePath(QStringLiteral("musteriler.") + format);
    const QByteArray fromFiles = runExport(folder.path(), format, target);
    QVERIFY(fromFiles.contains("Gülşen Çağlar"));
    QVERIFY(QFile::remove(target));
    QCOMPARE(runSetup(folder.path(), {QStringLiteral("--tasi")}), 0);
    QCOMPARE(runExport(folder.path(), format, target), fromFiles);

    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder.path()));
    veri->open();
    veri->edit();
    veri->setAsString(VeriColumn::Isim, QStringLiteral("Ödül Şahin"));
    veri->post();
    QVERIFY(runExport(folder.path(), format, QDir(folder.path()).filePath(QStringLiteral("yeni.") + format))
                .contains("Ödül Şahin"));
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

void tst_ServerStore::settingsRowsOnTheServer_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("error");
    QTest::newRow("none") << QStringLiteral("DELETE FROM ayar") << QString();
    QTest::newRow("two") << QStringLiteral("INSERT INTO ayar (gun, aktif) VALUES (3, false)")
                         << QStringLiteral(
                                "Sunucudaki “ayar” tablosunda 2 satır var; hatırlatma ayarları tek satırdır.");
}

// No settings read as a file without them do; two are refused, as nothing
// tells which one the counters mean.
void tst_ServerStore::settingsRowsOnTheServer()
{
    QFETCH(QString, change);
    QFETCH(QString, error);
    QTemporaryDir folder;
    QCOMPARE(runSetup(folder.path()), 0);
    data::PgConnection(address()).exec(change);
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder.path()));
    std::unique_ptr<data::Table> ayar(Store::createTable2(nullptr, folder.path()));
    const QString failure = errorOf([&] { Store::openTables(*veri, *ayar); });
    QVERIFY2(failure.contains(error), qPrintable(failure));
    QCOMPARE(failure.isEmpty(), error.isEmpty());
    QCOMPARE(veri->isOpen(), error.isEmpty());
    if (error.isEmpty()) {
        QCOMPARE(ayar->asFloat(AyarColumn::Gun), 0.0);
        QVERIFY(!ayar->asBoolean(AyarColumn::Aktif));
    }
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
