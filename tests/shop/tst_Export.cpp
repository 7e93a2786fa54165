#include "BitmapDecoder.h"
#include "Store.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace customer;

namespace {

// A customer as the fixture stores it; empty texts stay empty.
struct Customer {
    QString isim, adres, isAdres, tel1, tel2, dogumGunu, detay, not1, not5;
    QByteArray resim;
    QString ucret, alinan;
};

const QString allLetters = QStringLiteral("Çağrı Işıl İpek Öztürk Şükrü Ülkü");
const QString longNote = QString(120, u'ş') + QStringLiteral(" sonu");

QByteArray portrait()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return data::BitmapDecoder::encodeColumn(image);
}

QList<Customer> fixture()
{
    return {
        {allLetters, QStringLiteral("Gül Sok. 5\nİzmir"), QStringLiteral("Çınar Cad. 1, Bursa"),
         QStringLiteral("0532 111 2233"), QStringLiteral("0224 444 5566"), QStringLiteral("05.04.1975"), QString(),
         QStringLiteral("ödeme; peşin"), longNote, portrait(), QStringLiteral("1234,5"), QStringLiteral("234,25")},
        {QStringLiteral("Kuyumcu \"Altın\"; Ali"),
         {},
         {},
         {},
         {},
         QString(),
         QStringLiteral("satır 1\r\nsatır 2\nsatır 3"),
         {},
         {},
         {},
         {},
         {}},
        {QStringLiteral("Doğum Günü Yanlış"),
         {},
         {},
         {},
         {},
         QStringLiteral("31.02.1990"),
         {},
         {},
         {},
         QByteArray("not a picture"),
         QStringLiteral("10"),
         {}},
    };
}

void store(const QString& folder, const QList<Customer>& customers)
{
    std::unique_ptr<data::Table> veri(Store::createTable1(nullptr, folder));
    veri->open();
    for (const Customer& c : customers) {
        veri->append();
        using namespace VeriColumn;
        const QList<std::pair<QString, QString>> texts {{Isim, c.isim},   {Adres, c.adres},  {IsAdres, c.isAdres},
                                                        {Tel1, c.tel1},   {Tel2, c.tel2},    {DogumGunu, c.dogumGunu},
                                                        {Detay, c.detay}, {Not1, c.not1},    {Not5, c.not5},
                                                        {Ucret, c.ucret}, {Alinan, c.alinan}};
        for (const auto& [column, text] : texts)
            if (!text.isEmpty())
                veri->setAsString(column, text);
        if (!c.resim.isEmpty())
            veri->setBlob(Resim, c.resim);
        veri->post();
    }
}

struct Run {
    int exitCode;
    QString errors;
};

Run runExport(const QString& folder, const QStringList& arguments)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    program.start(QStringLiteral(PROJECT_BIN_DIR "/BriloProAktar"), arguments);
    program.waitForFinished();
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
}

// What the standard reader makes of the file.
QJsonDocument readBack(const QString& kind, const QString& file)
{
    QProcess reader;
    reader.start(QStringLiteral(READER_PYTHON), {QFINDTESTDATA("read_exports.py"), kind, file});
    reader.waitForFinished();
    if (reader.exitCode() != 0)
        qWarning().noquote() << reader.readAllStandardError();
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

QStringList strings(const QJsonValue& array)
{
    QStringList list;
    for (const QJsonValue& value : array.toArray())
        list << value.toString();
    return list;
}

} // namespace

class tst_Export : public QObject {
    Q_OBJECT
private slots:
    void init();

    void csvReadsBackInSpreadsheetDialect();
    void vCardReadsBackInAddressBookParser();
    void failuresExplainAndLeaveTargetAlone_data();
    void failuresExplainAndLeaveTargetAlone();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_Export::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
    store(m_dir->path(), fixture());
}

void tst_Export::csvReadsBackInSpreadsheetDialect()
{
    const Run run = runExport(m_dir->path(), {QStringLiteral("csv"), QStringLiteral("musteriler.csv")});
    QCOMPARE(run.exitCode, 0);
    const QString file = m_dir->filePath(QStringLiteral("musteriler.csv"));
    QFile raw(file);
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(raw.readAll().startsWith("\xEF\xBB\xBFId;Isim;"));

    const QJsonObject csv = readBack(QStringLiteral("csv"), file).object();
    const QStringList header = strings(csv[QStringLiteral("header")]);
    QVERIFY(!header.contains(VeriColumn::Resim));
    QCOMPARE(header.last(), VeriColumn::Kalan);
    const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), fixture().size());
    auto cell = [&](int row, const QString& column) { return strings(rows[row])[header.indexOf(column)]; };
    using namespace VeriColumn;
    QCOMPARE(cell(0, Isim), allLetters);
    QCOMPARE(cell(0, Adres), QStringLiteral("Gül Sok. 5\nİzmir"));
    QCOMPARE(cell(0, Not1), QStringLiteral("ödeme; peşin"));
    QCOMPARE(cell(0, Ucret), QStringLiteral("1234,50"));
    QCOMPARE(cell(0, Kalan), QStringLiteral("1000,25"));
    QCOMPARE(cell(1, Isim), QStringLiteral("Kuyumcu \"Altın\"; Ali"));
    QCOMPARE(cell(1, Detay), QStringLiteral("satır 1\r\nsatır 2\nsatır 3"));
    QCOMPARE(cell(1, Ucret), QString());
    QCOMPARE(cell(1, Kalan), QStringLiteral("0,00"));
    QCOMPARE(cell(2, DogumGunu), QStringLiteral("31.02.1990"));
}

void tst_Export::vCardReadsBackInAddressBookParser()
{
    const Run run = runExport(m_dir->path(), {QStringLiteral("vcf"), QStringLiteral("rehber.vcf")});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray cards = readBack(QStringLiteral("vcf"), m_dir->filePath(QStringLiteral("rehber.vcf"))).array();
    QCOMPARE(cards.size(), fixture().size());

    const QJsonObject full = cards[0].toObject();
    QCOMPARE(full[QStringLiteral("version")].toString(), QStringLiteral("4.0"));
    QCOMPARE(full[QStringLiteral("fn")].toString(), allLetters);
    QCOMPARE(strings(full[QStringLiteral("n")]),
             QStringList({QStringLiteral("Ülkü"), QStringLiteral("Çağrı Işıl İpek Öztürk Şükrü")}));
    QCOMPARE(strings(full[QStringLiteral("tel")]),
             QStringList({QStringLiteral("0532 111 2233"), QStringLiteral("0224 444 5566")}));
    const QJsonArray addresses = full[QStringLiteral("adr")].toArray();
    QCOMPARE(strings(addresses[0]), QStringList({QStringLiteral("home"), QStringLiteral("Gül Sok. 5\nİzmir")}));
    QCOMPARE(strings(addresses[1]), QStringList({QStringLiteral("work"), QStringLiteral("Çınar Cad. 1, Bursa")}));
    QCOMPARE(full[QStringLiteral("bday")].toString(), QStringLiteral("19750405"));
    QCOMPARE(strings(full[QStringLiteral("note")]), QStringList({QStringLiteral("ödeme; peşin"), longNote}));
    QCOMPARE(full[QStringLiteral("photo")].toString(), QStringLiteral("data:image/png;base64 6x4"));

    const QJsonObject quoted = cards[1].toObject();
    QCOMPARE(quoted[QStringLiteral("fn")].toString(), QStringLiteral("Kuyumcu \"Altın\"; Ali"));
    QCOMPARE(quoted[QStringLiteral("bday")].toString(), QString());
    QCOMPARE(quoted[QStringLiteral("photo")].toString(), QString());
    const QJsonObject invalid = cards[2].toObject();
    QCOMPARE(invalid[QStringLiteral("bday")].toString(), QString());
    QCOMPARE(invalid[QStringLiteral("photo")].toString(), QString());
}

void tst_Export::failuresExplainAndLeaveTargetAlone_data()
{
    QTest::addColumn<QString>("damage"); // what happens to Veri.db first
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QStringList csv {QStringLiteral("csv"), QStringLiteral("eski.csv")};
    QTest::newRow("missing table file") << QStringLiteral("remove") << csv
                                        << QStringLiteral("Cannot open 'Veri.db': the file does not exist");
    QTest::newRow("not a database") << QStringLiteral("text") << csv
                                    << QStringLiteral("Cannot open 'Veri.db': file is not a database");
    QTest::newRow("unknown format") << QString() << QStringList({QStringLiteral("xls"), QStringLiteral("eski.csv")})
                                    << QStringLiteral("Usage: BriloProAktar csv|vcf FILE");
    QTest::newRow("folder not there") << QString()
                                      << QStringList({QStringLiteral("vcf"), QStringLiteral("yok/eski.csv")})
                                      << QStringLiteral("Cannot write 'yok/eski.csv'");
}

void tst_Export::failuresExplainAndLeaveTargetAlone()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString veri = m_dir->filePath(Store::VeriFile);
    if (!damage.isEmpty())
        QFile::remove(veri);
    if (damage == QStringLiteral("text")) {
        QFile file(veri);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Ahmet;Fatma\n").repeated(100));
    }
    QFile earlier(m_dir->filePath(QStringLiteral("eski.csv")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();

    const Run run = runExport(m_dir->path(), arguments);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.errors.startsWith(message) && run.errors.count(u'\n') == 1, qPrintable(run.errors));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier export"));
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("eski.csv*")}, QDir::Files),
             QStringList({QStringLiteral("eski.csv")}));
}

QTEST_GUILESS_MAIN(tst_Export)
#include "tst_Export.moc"
