#include "Backup.h"
#include "ErrorOf.h"
#include "PgConnection.h"
#include "PgTable.h"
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
#include <QRegularExpression>
#include <QSet>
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
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void setupThenBothTablesOpen();
    void setupRefusesExistingTables();
    void settingsRowsOnTheServer_data();
    void settingsRowsOnTheServer();
    void badConnectionFileRefused_data();
    void badConnectionFileRefused();
    void moveKeepsEveryValue();
    void unfitValues_data();
    void unfitValues();
    void unfitValuesMended_data() { unfitValues_data(); }
    void unfitValuesMended();
    void moveLeavesTheTablesAsSetUp();
    void changeOnTheServerShowsInItsChecksum_data();
    void changeOnTheServerShowsInItsChecksum();
    void dailySnapshotOpensAsPlainFiles();
    void stoppedSnapshotLeavesNothing();
    void snapshotLogsInWithTypedPassword();
    void exportReadsTheServer_data();
    void exportReadsTheServer();
    void addressWithPasswordRefused_data();
    void addressWithPasswordRefused();
    void joinChecksTablesAndRights_data();
    void joinChecksTablesAndRights();
    void passwordAskedOnTheTerminal();
    void connectionFileWithPasswordClosed();

private:
    QString address() const { return QStringLiteral("options='-csearch_path=%1'").arg(m_schema); }
    // Runs the setup program in `folder`; its exit code and what it printed.
    int runSetup(const QString& folder, const QStringList& more = {}, QString* printed = nullptr) const;
    // Runs one of the programs in `folder` with `environment` added; its exit code and what it printed.
    static int run(const QString& program, const QString& folder, const QStringList& arguments,
                   const QStringList& environment = {}, QString* printed = nullptr);
    // The address of the counter's own login, with its password given or not.
    QString counterAddress() const;
    // Runs the export program in `folder`; what it wrote into `target`, empty on failure.
    static QByteArray runExport(const QString& folder, const QString& format, const QString& target);
    bool serverHasTables() const;
    // The columns, keys, indexes and triggers of the test's schema, each a line.
    QStringList tableShape() const;
    // A folder whose files were moved onto the server, then changed there.
    void moveThenChange(const QString& folder) const;
    // A folder's files with one value of `column` the server cannot hold as
    // it stands (`stored`, an SQL expression), and a settings row with another.
    static void storeUnfit(const QString& folder, const QString& column, const QString& stored);

    QString m_schema;
};

namespace {

// Readable and writable by its owner, by no one else.
bool ownerOnly(const QString& path)
{
    const QFileDevice::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    return (QFile::permissions(path) & others) == 0
           && QFile::permissions(path).testFlags(QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// A counter's own login, for the whole run: it may read the test's schema, and
// is given rights on its tables by each test that wants them.
const QString Counter = QStringLiteral("kasa_%1").arg(QCoreApplication::applicationPid());
const QString CounterPassword = QStringLiteral("Gizli-Kasa1");

void tst_ServerStore::initTestCase()
{
    data::PgConnection(QString()).exec(
        QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(Counter, CounterPassword));
}

void tst_ServerStore::cleanupTestCase()
{
    data::PgConnection(QString()).exec(QStringLiteral("DROP ROLE %1").arg(Counter));
}

void tst_ServerStore::init()
{
    static int made = 0;
    m_schema = QStringLiteral("s_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    data::PgConnection(QString()).exec(
        QStringLiteral("CREATE SCHEMA %1; GRANT USAGE ON SCHEMA %1 TO %2").arg(m_schema, Counter));
}

void tst_ServerStore::cleanup()
{
    data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
}

int tst_ServerStore::runSetup(const QString& folder, const QStringList& more, QString* printed) const
{
    return run(QStringLiteral("BriloProKur"), folder, QStringList {QStringLiteral("--sunucu"), address()} + more, {},
               printed);
}

int tst_ServerStore::run(const QString& program, const QString& folder, const QStringList& arguments,
                         const QStringList& environment, QString* printed)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setEnvironment(QProcess::systemEnvironment() + environment);
    process.start(QStringLiteral(PROJECT_BIN_DIR "/") + program, arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(20000))
        return -1;
    if (printed)
        *printed = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    return process.exitCode();
}

QString tst_ServerStore::counterAddress() const
{
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=postgres user=%2 options='-csearch_path=%3'")
        .arg(qEnvironmentVariable("PGPORT"), Counter, m_schema);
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
    QVERIFY2(printed.contains(QStringLiteral("Veri: dosyada 2 satır, sunucuda 2")), qPrintable(printed));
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

void tst_ServerStore::unfitValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored"); // an SQL expression
    QTest::addColumn<QString>("listed"); // where, and the value as stored
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("mended"); // as the server holds it then, as text
    QTest::newRow("text in an amount") << VeriColumn::Ucret << QStringLiteral("'abc'")
                                       << QStringLiteral("müşteri 1, Ucret: \"abc\"") << QStringLiteral("sayı değil")
                                       << QString();
    QTest::newRow("decimal comma") << VeriColumn::Alinan << QStringLiteral("'12,5'")
                                   << QStringLiteral("müşteri 1, Alinan: \"12,5\"") << QStringLiteral("sayı değil")
                                   << QString();
    QTest::newRow("not UTF-8") << VeriColumn::Isim << QStringLiteral("CAST(x'47C3BC6CFF00' AS TEXT)")
                               << QStringLiteral("müşteri 1, Isim: \"Gül\\xFF\\x00\"")
                               << QStringLiteral("geçersiz UTF-8 ya da NUL baytı") << QStringLiteral("Gül\uFFFD");
    QTest::newRow("not a date") << VeriColumn::IslemTarihi << QStringLiteral("'2026-02-31'")
                                << QStringLiteral("müşteri 1, IslemTarihi: \"2026-02-31\"")
                                << QStringLiteral("okunabilir bir tarih değil") << QString();
    QTest::newRow("a flag of 2") << AyarColumn::Aktif << QStringLiteral("2")
                                 << QStringLiteral("ayar satırı 1, Aktif: \"2\"") << QStringLiteral("ne 0 ne 1")
                                 << QString();
    // Fits in the file but not in its column on the server.
    QTest::newRow("name too long") << VeriColumn::Isim << QStringLiteral("'%1'").arg(QString(60, u'Ş'))
                                   << QStringLiteral("müşteri 1, Isim: \"%1\"").arg(QString(60, u'Ş'))
                                   << QStringLiteral("50 karakterden uzun") << QString(50, u'Ş');
}

// A value the server cannot hold as it stands refuses the move, each such
// value listed where it is and as it is stored; nothing is left on the
// server, and no Baglanti.ini.
void tst_ServerStore::unfitValues()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    storeUnfit(folder.path(), column, stored);
    QString printed;
    QCOMPARE(runSetup(folder.path(), {QStringLiteral("--tasi")}, &printed), 1);
    QVERIFY2(printed.contains(QStringLiteral("%1 (%2)").arg(listed, reason)), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("ayar satırı 1, Gun: \"bir\" (sayı değil)")), qPrintable(printed));
    QVERIFY(printed.contains(QStringLiteral("hiçbir şey taşınmadı")));
    QVERIFY(!serverHasTables());
    QVERIFY(!QFile::exists(QDir(folder.path()).filePath(ServerChoice::FileName)));
}

// Asked to, the move carries them mended, lists every mend, and the
// checksums show each mended column as changed.
void tst_ServerStore::unfitValuesMended()
{
    QFETCH(QString, column);
    QFETCH(QString, stored);
    QFETCH(QString, listed);
    QFETCH(QString, mended);
    QTemporaryDir folder;
    storeUnfit(folder.path(), column, stored);
    QString printed;
    QCOMPARE(runSetup(folder.path(), {QStringLiteral("--tasi"), QStringLiteral("--duzelterek")}, &printed), 0);
    QVERIFY2(printed.contains(listed + QStringLiteral(" → ")), qPrintable(printed));
    QVERIFY2(printed.contains(QStringLiteral("ayar satırı 1, Gun: \"bir\" → boş bırakıldı (sayı değil)")),
             qPrintable(printed));
    for (const QString& changed : QSet<QString> {column, AyarColumn::Gun})
        QVERIFY2(QRegularExpression(QStringLiteral("\\n  %1 [0-9a-f]+ [0-9a-f]+ ≠\\n").arg(changed))
                     .match(printed)
                     .hasMatch(),
                 qPrintable(printed));
    QCOMPARE(printed.count(QStringLiteral("≠")), 2);
    const QString table = column == AyarColumn::Aktif ? Store::AyarTable : Store::VeriTable;
    data::PgResult onServer = data::PgConnection(address()).exec(
        QStringLiteral("SELECT %1::text FROM %2 ORDER BY id LIMIT 1")
            .arg(data::PgTable::serverName(column), data::PgTable::serverName(table)));
    QVERIFY(onServer.step());
    QCOMPARE(onServer.isNull(0) ? QString() : QString::fromUtf8(onServer.text(0)), mended);
}

void tst_ServerStore::storeUnfit(const QString& folder, const QString& column, const QString& stored)
{
    fillFiles(folder);
    data::SqliteConnection veri(QDir(folder).filePath(Store::VeriFile), data::SqliteConnection::Mode::ReadWrite);
    data::SqliteConnection ayar(QDir(folder).filePath(Store::AyarFile), data::SqliteConnection::Mode::ReadWrite);
    data::SqliteStatement::exec(ayar.handle(), QStringLiteral("UPDATE Ayar SET Gun = 'bir'"));
    if (column == AyarColumn::Aktif)
        return data::SqliteStatement::exec(ayar.handle(), QStringLiteral("UPDATE Ayar SET Aktif = %1").arg(stored));
    data::SqliteStatement::exec(veri.handle(),
                                QStringLiteral("UPDATE Veri SET \"%1\" = %2 WHERE Id = 1").arg(column, stored));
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
        moved = ServerMove::run(server, folder.path()).tables.first();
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

void tst_ServerStore::addressWithPasswordRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("set-up, URI") << QStringList {QStringLiteral("--sunucu"),
                                                 QStringLiteral("postgresql://brilo:PAROLA@127.0.0.1/postgres")};
    QTest::newRow("set-up and move, keywords") << QStringList {
        QStringLiteral("--sunucu"), QStringLiteral("dbname=postgres password=PAROLA"), QStringLiteral("--tasi")};
    QTest::newRow("join, URI") << QStringList {QStringLiteral("--baglan"),
                                               QStringLiteral("postgresql://kasa1:PAROLA@127.0.0.1/postgres")};
}

// Refused before anything is reached, with the ways to give a password,
// and without showing it.
void tst_ServerStore::addressWithPasswordRefused()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    QString printed;
    QCOMPARE(run(QStringLiteral("BriloProKur"), folder.path(), arguments, {}, &printed), 2);
    QVERIFY2(printed.contains(QStringLiteral("~/.pgpass")) && !printed.contains(QStringLiteral("PAROLA")),
             qPrintable(printed));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

void tst_ServerStore::joinChecksTablesAndRights_data()
{
    QTest::addColumn<bool>("setUp");
    QTest::addColumn<QString>("serverChange"); // after the set-up, as the administrator
    QTest::addColumn<QString>("password"); // given in PGPASSWORD; empty: none, and no terminal
    QTest::addColumn<QString>("said");
    const QString grants = QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON veri, ayar TO %1").arg(Counter);
    QTest::newRow("joined") << true << grants << CounterPassword << QStringLiteral("önceki sunucu: ");
    QTest::newRow("no tables") << false << QString() << CounterPassword << QStringLiteral("'veri' tablosu yok");
    QTest::newRow("no rights") << true << QString() << CounterPassword
                               << QStringLiteral("'veri' tablosunda SELECT, INSERT, UPDATE, DELETE hakkı yok");
    QTest::newRow("reads only") << true
                                << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON veri TO %1; "
                                                  "GRANT SELECT ON ayar TO %1")
                                       .arg(Counter)
                                << CounterPassword << QStringLiteral("'ayar' tablosunda INSERT, UPDATE, DELETE");
    QTest::newRow("other shape") << true << grants + QStringLiteral("; ALTER TABLE ayar ADD COLUMN fazla integer")
                                 << CounterPassword << QStringLiteral("ayar");
    QTest::newRow("wrong password") << true << grants << QStringLiteral("yanlis")
                                    << QStringLiteral("password authentication failed");
    QTest::newRow("no password, no terminal") << true << grants << QString() << QStringLiteral(".pgpass");
}

// --baglan writes Baglanti.ini, over the one there, only for tables of the
// expected shape this login may read and write; otherwise it says why and
// the folder keeps what it had. It makes no table.
void tst_ServerStore::joinChecksTablesAndRights()
{
    QFETCH(bool, setUp);
    QFETCH(QString, serverChange);
    QFETCH(QString, password);
    QFETCH(QString, said);
    QTemporaryDir setupFolder, counter, home;
    if (setUp)
        QCOMPARE(runSetup(setupFolder.path()), 0);
    if (!serverChange.isEmpty())
        data::PgConnection(address()).exec(serverChange);
    ServerChoice::write(counter.path(), QStringLiteral("dbname=eski"));
    const QString file = QDir(counter.path()).filePath(ServerChoice::FileName);
    QFile earlier(file);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    QStringList environment {QStringLiteral("HOME=") + home.path()};
    if (!password.isEmpty())
        environment << QStringLiteral("PGPASSWORD=") + password;
    QString printed;
    const int exitCode = run(QStringLiteral("BriloProKur"), counter.path(),
                             {QStringLiteral("--baglan"), counterAddress()}, environment, &printed);
    QVERIFY2(printed.contains(said) && !printed.contains(CounterPassword), qPrintable(printed));
    QCOMPARE(printed.count(u'\n'), 1 + (exitCode == 0));
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(),
             exitCode == 0 ? QStringLiteral("[Sunucu]\nAdres=%1\n").arg(counterAddress()).toUtf8() : before);
    QCOMPARE(exitCode, QString::fromLatin1(QTest::currentDataTag()) == QLatin1String("joined") ? 0 : 1);
    QCOMPARE(serverHasTables(), setUp);
}

// Without the password anywhere, both command-line programs ask for it on
// the terminal, unseen, and remember it in ~/.pgpass when told to, once the
// server took it: the next run needs no question.
void tst_ServerStore::passwordAskedOnTheTerminal()
{
    QTemporaryDir setupFolder, counter, home;
    QCOMPARE(runSetup(setupFolder.path()), 0);
    data::PgConnection(address()).exec(
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON veri, ayar TO %1").arg(Counter));
    const QStringList environment {QStringLiteral("HOME=") + home.path()};
    // Each answer is typed once its question is on the screen, as a person does.
    using Answers = QList<std::pair<QString, QByteArray>>;
    const auto onTerminal = [&](const QString& command, const Answers& answers, QString* printed) {
        QProcess terminal;
        terminal.setWorkingDirectory(counter.path());
        terminal.setEnvironment(QProcess::systemEnvironment() + environment);
        terminal.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
        QByteArray screen;
        for (const auto& [question, answer] : answers) {
            while (!QString::fromUtf8(screen).contains(question) && terminal.waitForReadyRead(20000))
                screen += terminal.readAllStandardOutput();
            terminal.write(answer);
        }
        if (!terminal.waitForFinished(20000))
            return -1;
        *printed = QString::fromUtf8(screen + terminal.readAllStandardOutput());
        return terminal.exitCode();
    };
    QString printed;
    QCOMPARE(onTerminal(QStringLiteral(PROJECT_BIN_DIR "/BriloProKur --baglan \"%1\"").arg(counterAddress()),
                        {{QStringLiteral("için şifre: "), CounterPassword.toUtf8() + '\n'},
                         {QStringLiteral("(e/H)"), QByteArray("e\n")}},
                        &printed),
             0);
    QVERIFY2(printed.contains(QStringLiteral("Baglanti.ini")) && !printed.contains(CounterPassword),
             qPrintable(printed));
    const QString pgpass = QDir(home.path()).filePath(QStringLiteral(".pgpass"));
    QCOMPARE(ownerOnly(pgpass), true);
    QCOMPARE(onTerminal(QStringLiteral(PROJECT_BIN_DIR "/BriloProAktar csv m.csv"), {}, &printed), 0);
    QVERIFY2(!printed.contains(QStringLiteral("şifre")), qPrintable(printed));
    QVERIFY(QFile::exists(QDir(counter.path()).filePath(QStringLiteral("m.csv"))));
}

// A Baglanti.ini that holds a password still works, is closed to others at
// start with one message, and its password is never shown.
void tst_ServerStore::connectionFileWithPasswordClosed()
{
    QTemporaryDir folder;
    QCOMPARE(runSetup(folder.path()), 0);
    const QString file = QDir(folder.path()).filePath(ServerChoice::FileName);
    QFile::remove(file);
    ServerChoice::write(folder.path(), address() + QStringLiteral(" password=GizliParola"));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QString printed;
    QCOMPARE(run(QStringLiteral("BriloProAktar"), folder.path(), {QStringLiteral("csv"), QStringLiteral("m.csv")}, {},
                 &printed),
             0);
    QVERIFY2(printed.contains(QStringLiteral("0600")) && !printed.contains(QStringLiteral("GizliParola")),
             qPrintable(printed));
    QCOMPARE(ownerOnly(file), true);
    QCOMPARE(run(QStringLiteral("BriloProAktar"), folder.path(), {QStringLiteral("csv"), QStringLiteral("n.csv")}, {},
                 &printed),
             0);
    QCOMPARE(printed, QString());
}

QTEST_GUILESS_MAIN(tst_ServerStore)
#include "tst_ServerStore.moc"
