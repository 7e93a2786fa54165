/*
 * Runs the export program as a separate process on tables in a temporary folder and checks the
 * files it writes, its exit code and its error text. Before each test the folder is filled with
 * the same three customers; a test may add rows, damage files or prepare a target, then starts the
 * program with that folder as its working directory. Successful exports are read back by a Python
 * script that answers in JSON, so the checks do not rest on the exporter's own idea of the
 * formats. Failed ones must leave the tables or an earlier export as they were.
 */
#include "BitmapDecoder.h"
#include "PgAddress.h"
#include "ServerChoice.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"
#include "VCardFormat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <memory>

using namespace customer;

namespace {

// A customer as the fixture stores it; empty texts stay empty.
struct Customer {
    // The amounts in ucret and alinan are texts as well, written with a decimal comma.
    QString isim, adres, isAdres, tel1, tel2, dogumGunu, detay, not1, not5;
    QByteArray resim;
    QString ucret, alinan;
};

// Has the Turkish letters outside ASCII. The last word matters too: the vCard test expects it as
// the surname and the rest as the given names.
const QString allLetters = QStringLiteral("Çağrı Işıl İpek Öztürk Şükrü Ülkü");
// Takes 245 bytes in UTF-8, 120 letters of two bytes and five plain ones, so a vCard line of at
// most 75 octets has to be folded among two-byte letters.
const QString longNote = QString(120, u'ş') + QStringLiteral(" sonu");

// Width and height differ so that the "6x4" reported by the reader would show them swapped.
QByteArray portrait()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    return data::BitmapDecoder::encodeColumn(image);
}

// The first customer has nearly every field filled, the second has quotes, a semicolon and mixed
// line breaks, and the third has an impossible date and bytes that are no picture. Tests address
// these by index, and the mending test expects five customers, these three and two of its own, so
// a change here has to be carried through there.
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

// Appends to what is in the table, so a second call puts its customers after the fixture's. The
// table object is gone when this returns, before the export program is started.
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
        // Skipped columns are left unset rather than set to an empty text, which is how the
        // fixture gets a customer without a fee.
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

// PROJECT_BIN_DIR has to be defined by the build as a string literal, because it is joined to the
// program name at compile time.
const QString exporter = QStringLiteral(PROJECT_BIN_DIR "/BriloProAktar");
// A server no one listens at.
const QString ServerAddress = QStringLiteral("host=127.0.0.1 port=1 dbname=magaza");

// Waits for at most Qt's default of 30 seconds. Standard error is read as UTF-8, since the
// messages contain Turkish letters.
Run finished(QProcess& program)
{
    program.waitForFinished();
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardError())};
}

// The working directory tells the program which tables to export, and a relative target is
// resolved against it too.
Run runExport(const QString& folder, const QStringList& arguments)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    program.start(exporter, arguments);
    return finished(program);
}

// The export with files limited to `blocks` of 512 bytes: its writes fail
// as on a full disk (the signal that would end it is ignored, so the write
// itself reports the failure).
Run runExportLimited(const QString& folder, const QStringList& arguments, int blocks)
{
    QProcess program;
    program.setWorkingDirectory(folder);
    // After the script text, sh takes the next argument as $0, here the exporter, and the rest as
    // "$@", so paths with spaces need no quoting. With exec the exporter replaces the shell, and
    // the exit code and error text are its own.
    program.start(QStringLiteral("/bin/sh"),
                  QStringList {QStringLiteral("-c"),
                               QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(blocks), exporter}
                      + arguments);
    return finished(program);
}

// Rows written straight into the table, as another program might have left them.
void insertRaw(const QString& folder, const QStringList& valueLists)
{
    // Goes around data::Table, so values it might convert or refuse can be stored. Each text
    // supplies the column list and the VALUES clause.
    const data::SqliteConnection veri(QDir(folder).filePath(Store::VeriFile), data::SqliteConnection::Mode::ReadWrite);
    for (const QString& values : valueLists)
        data::SqliteStatement::exec(veri.handle(), QStringLiteral("INSERT INTO Veri %1").arg(values));
}

// Overwrites the first page of the name list's index with rubbish.
void damageIndex(const QString& veri)
{
    qint64 page = 0, pageSize = 0;
    {
        // The block closes the connection and its statements before the file is changed underneath
        // them.
        const data::SqliteConnection connection(veri, data::SqliteConnection::Mode::ReadOnly);
        data::SqliteStatement root(connection.handle(),
                                   QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = 'VeriListe'"));
        QVERIFY(root.step());
        page = root.id(0);
        data::SqliteStatement size(connection.handle(), QStringLiteral("PRAGMA page_size"));
        QVERIFY(size.step());
        pageSize = size.id(0);
    }
    QFile file(veri);
    // SQLite numbers its pages from 1, so with pages of 4096 bytes page 5 begins at byte 16384.
    QVERIFY(file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize));
    QCOMPARE(file.write(QByteArray(pageSize, '\x5a')), pageSize);
}

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the standard reader makes of the file.
QJsonDocument readBack(const QString& kind, const QString& file)
{
    // The kind picks the parser in the script. A failed run is only warned about here; without
    // valid JSON the document is null, and the caller's size or value checks fail.
    QProcess reader;
    reader.start(QStringLiteral(READER_PYTHON), {QFINDTESTDATA("read_exports.py"), kind, file});
    reader.waitForFinished();
    if (reader.exitCode() != 0)
        qWarning().noquote() << reader.readAllStandardError();
    return QJsonDocument::fromJson(reader.readAllStandardOutput());
}

// A value that is no array gives an empty list, and an element that is no string gives an empty
// text.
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
    void csvTextCannotRunAsFormula();
    void vCardReadsBackInAddressBookParser();
    void vCardTakenByDesktopAddressBook();
    void foldingAlwaysAdvances_data();
    void foldingAlwaysAdvances();
    void cardsKeepTheirUidAcrossExports();
    void badBytesAndAmountsAreMendedAndCounted_data();
    void badBytesAndAmountsAreMendedAndCounted();
    void hostileTargetsAreRefused_data();
    void hostileTargetsAreRefused();
    void failuresExplainAndLeaveTargetAlone_data();
    void failuresExplainAndLeaveTargetAlone();
    void readOnlyDataFolderIsExplained();

private:
    QJsonArray exportedCards();

    std::unique_ptr<QTemporaryDir> m_dir;
};

// Assigning the new folder destroys the previous one with its contents, so there is no cleanup
// method. The tables must exist before store opens one.
void tst_Export::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    Store::createTables(m_dir->path());
    store(m_dir->path(), fixture());
}

// Writes to the same name each time, so a second call in one test also replaces an existing
// export. A failed run shows the program's own message before the card checks fail.
QJsonArray tst_Export::exportedCards()
{
    const Run run = runExport(m_dir->path(), {QStringLiteral("vcf"), QStringLiteral("rehber.vcf")});
    if (run.exitCode != 0)
        qWarning().noquote() << run.errors;
    return readBack(QStringLiteral("vcf"), m_dir->filePath(QStringLiteral("rehber.vcf"))).array();
}

void tst_Export::csvReadsBackInSpreadsheetDialect()
{
    const Run run = runExport(m_dir->path(), {QStringLiteral("csv"), QStringLiteral("musteriler.csv")});
    QCOMPARE(run.exitCode, 0);
    const QString file = m_dir->filePath(QStringLiteral("musteriler.csv"));
    // Looks at the raw bytes because a reader may swallow the mark: the UTF-8 byte order mark
    // comes first, directly followed by "İsim" and semicolons as separators.
    QVERIFY(contentsOf(file).startsWith("\xEF\xBB\xBF\xC4\xB0sim;1. Adres;2. Adres;"));

    const QJsonObject csv = readBack(QStringLiteral("csv"), file).object();
    const QStringList header = strings(csv[QStringLiteral("header")]);
    // Kalan comes last and is no field of the fixture; it is worked out from the fee and the
    // amount received.
    QCOMPARE(header,
             QStringList({QStringLiteral("İsim"), QStringLiteral("1. Adres"), QStringLiteral("2. Adres"),
                          QStringLiteral("1. Telefon"), QStringLiteral("2. Telefon"), QStringLiteral("Doğum Günü"),
                          QStringLiteral("Yapılan İşlemler"), QStringLiteral("Ücret"), QStringLiteral("Alınan"),
                          QStringLiteral("1. Not"), QStringLiteral("2. Not"), QStringLiteral("3. Not"),
                          QStringLiteral("4. Not"), QStringLiteral("5. Not"), QStringLiteral("Kalan")}));
    const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
    QCOMPARE(rows.size(), fixture().size());
    // Finds the column by its label in the header that was read back, so the cell checks do not
    // depend on column positions.
    auto cell = [&](int row, const QString& label) { return strings(rows[row])[header.indexOf(label)]; };
    QCOMPARE(cell(0, QStringLiteral("İsim")), allLetters);
    QCOMPARE(cell(0, QStringLiteral("1. Adres")), QStringLiteral("Gül Sok. 5\nİzmir"));
    QCOMPARE(cell(0, QStringLiteral("1. Not")), QStringLiteral("ödeme; peşin"));
    // Amounts are written with two decimals: "1234,5" becomes 1234,50, and less 234,25 that leaves
    // 1000,25 in Kalan.
    QCOMPARE(cell(0, QStringLiteral("Ücret")), QStringLiteral("1234,50"));
    QCOMPARE(cell(0, QStringLiteral("Kalan")), QStringLiteral("1000,25"));
    QCOMPARE(cell(1, QStringLiteral("İsim")), QStringLiteral("Kuyumcu \"Altın\"; Ali"));
    QCOMPARE(cell(1, QStringLiteral("Yapılan İşlemler")), QStringLiteral("satır 1\r\nsatır 2\nsatır 3"));
    // A missing fee stays blank, while the remainder counts missing amounts as zero and is written
    // as 0,00.
    QCOMPARE(cell(1, QStringLiteral("Ücret")), QString());
    QCOMPARE(cell(1, QStringLiteral("Kalan")), QStringLiteral("0,00"));
    // The CSV keeps an impossible date as it was typed; the vCard leaves the birthday out for the
    // same customer.
    QCOMPARE(cell(2, QStringLiteral("Doğum Günü")), QStringLiteral("31.02.1990"));
}

// Spreadsheets can take a cell that starts with one of these characters for a formula. The export
// is expected to put an apostrophe before such text, in the name as well as in a note.
void tst_Export::csvTextCannotRunAsFormula()
{
    const QStringList formulas {QStringLiteral("=HYPERLINK(\"http://x\",\"y\")"),
                                QStringLiteral("+cmd|' /C calc'!A0"),
                                QStringLiteral("-1+1"),
                                QStringLiteral("@SUM(1+1)"),
                                QStringLiteral("\tx"),
                                QStringLiteral("\rx")};
    QList<Customer> customers;
    // The formula goes into isim and not1. The fee of 5 and the 10 received make the remainder
    // -5,00, an amount that starts with a minus sign and must not get the apostrophe.
    for (const QString& formula : formulas)
        customers << Customer {
            formula, {}, {}, {}, {}, {}, {}, formula, {}, {}, QStringLiteral("5"), QStringLiteral("10")};
    store(m_dir->path(), customers);

    QCOMPARE(runExport(m_dir->path(), {QStringLiteral("csv"), QStringLiteral("m.csv")}).exitCode, 0);
    const QJsonObject csv = readBack(QStringLiteral("csv"), m_dir->filePath(QStringLiteral("m.csv"))).object();
    const QStringList header = strings(csv[QStringLiteral("header")]);
    const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
    for (int i = 0; i < formulas.size(); ++i) {
        // The rows of this test follow those that init stored, hence the offset.
        const QStringList row = strings(rows[fixture().size() + i]);
        QCOMPARE(row[header.indexOf(QStringLiteral("İsim"))], u'\'' + formulas[i]);
        QCOMPARE(row[header.indexOf(QStringLiteral("1. Not"))], u'\'' + formulas[i]);
        // An amount the export wrote itself stays a number, its minus sign and all.
        QCOMPARE(row[header.indexOf(QStringLiteral("Kalan"))], QStringLiteral("-5,00"));
    }
}

void tst_Export::vCardReadsBackInAddressBookParser()
{
    const QJsonArray cards = exportedCards();
    QCOMPARE(cards.size(), fixture().size());

    const QJsonObject full = cards[0].toObject();
    QCOMPARE(full[QStringLiteral("version")].toString(), QStringLiteral("4.0"));
    QCOMPARE(full[QStringLiteral("fn")].toString(), allLetters);
    // The family name comes first: the last word, with the words before it as the given name.
    QCOMPARE(strings(full[QStringLiteral("n")]),
             QStringList({QStringLiteral("Ülkü"), QStringLiteral("Çağrı Işıl İpek Öztürk Şükrü")}));
    QCOMPARE(strings(full[QStringLiteral("tel")]),
             QStringList({QStringLiteral("0532 111 2233"), QStringLiteral("0224 444 5566")}));
    const QJsonArray addresses = full[QStringLiteral("adr")].toArray();
    QCOMPARE(strings(addresses[0]), QStringList({QStringLiteral("home"), QStringLiteral("Gül Sok. 5\nİzmir")}));
    QCOMPARE(strings(addresses[1]), QStringList({QStringLiteral("work"), QStringLiteral("Çınar Cad. 1, Bursa")}));
    QCOMPARE(full[QStringLiteral("bday")].toString(), QStringLiteral("19750405"));
    QCOMPARE(strings(full[QStringLiteral("note")]), QStringList({QStringLiteral("ödeme; peşin"), longNote}));
    // The reader reports the encoding and the size of the decoded picture, so this also shows that
    // the image data survived.
    QCOMPARE(full[QStringLiteral("photo")].toString(), QStringLiteral("data:image/png;base64 6x4"));

    const QJsonObject quoted = cards[1].toObject();
    QCOMPARE(quoted[QStringLiteral("fn")].toString(), QStringLiteral("Kuyumcu \"Altın\"; Ali"));
    // An absent property and an empty one both read as an empty text here; the same holds for the
    // checks below.
    QCOMPARE(quoted[QStringLiteral("bday")].toString(), QString());
    QCOMPARE(quoted[QStringLiteral("photo")].toString(), QString());
    const QJsonObject invalid = cards[2].toObject();
    QCOMPARE(invalid[QStringLiteral("bday")].toString(), QString());
    QCOMPARE(invalid[QStringLiteral("photo")].toString(), QString());
}

void tst_Export::vCardTakenByDesktopAddressBook()
{
    QCOMPARE(runExport(m_dir->path(), {QStringLiteral("vcf"), QStringLiteral("rehber.vcf")}).exitCode, 0);
    const QString file = m_dir->filePath(QStringLiteral("rehber.vcf"));
    const QByteArray raw = contentsOf(file);
    QCOMPARE(raw.count("\n"), raw.count("\r\n")); // every line ends in CRLF, none in a bare LF

    const QJsonArray cards = readBack(QStringLiteral("vcf-desktop"), file).array();
    QCOMPARE(cards.size(), fixture().size());
    const QJsonObject full = cards[0].toObject();
    // This parser returns each value as a list of components. Joining them with a bar keeps the
    // empty ones visible.
    auto values = [&](const QString& property) {
        QStringList all;
        for (const QJsonValue& value : full[property].toArray())
            all << strings(value).join(u'|');
        return all;
    };
    QVERIFY(values(QStringLiteral("UID")).first().startsWith(QStringLiteral("urn:uuid:")));
    QCOMPARE(values(QStringLiteral("FN")), QStringList({allLetters}));
    QCOMPARE(values(QStringLiteral("TEL")),
             QStringList({QStringLiteral("0532 111 2233"), QStringLiteral("0224 444 5566")}));
    // An address has seven components, so six bars, with the street in third place. The whole text
    // goes there, its line break included, and is not split into town or country.
    QCOMPARE(values(QStringLiteral("ADR")),
             QStringList({QStringLiteral("||Gül Sok. 5\nİzmir||||"), QStringLiteral("||Çınar Cad. 1, Bursa||||")}));
    QCOMPARE(values(QStringLiteral("BDAY")), QStringList({QStringLiteral("19750405")}));
    QCOMPARE(values(QStringLiteral("NOTE")), QStringList({QStringLiteral("ödeme; peşin"), longNote}));
}

void tst_Export::foldingAlwaysAdvances_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("two-byte letters") << QStringLiteral("NOTE:%1").arg(QString(100, u'ş')).toUtf8();
    // This byte can only continue a UTF-8 character, so a search backwards for the start of one
    // finds none within the line. Folding must still move on instead of cutting at the same place
    // again.
    QTest::newRow("no character starts in reach") << "NOTE:" + QByteArray(200, '\x97');
}

void tst_Export::foldingAlwaysAdvances()
{
    QFETCH(QByteArray, line);
    const QByteArray folded = VCardText::folded(line);
    QVERIFY(folded.endsWith("\r\n"));
    // Splitting at LF leaves the CR on the parts before the last, which is why the limit below has
    // one byte to spare.
    const QList<QByteArray> lines = folded.chopped(2).split('\n');
    for (const QByteArray& part : lines)
        QVERIFY2(part.size() <= 75 + 1, part.constData()); // the octets and the CR
    // Undoes the folding as a reader would, dropping each CRLF with the space after it; what
    // remains must equal the input byte for byte.
    QByteArray unfolded = folded.chopped(2);
    unfolded.replace("\r\n ", "");
    QCOMPARE(unfolded, line);
}

void tst_Export::cardsKeepTheirUidAcrossExports()
{
    auto uids = [this] {
        QStringList all;
        for (const QJsonValue& card : exportedCards())
            all << card[QStringLiteral("uid")].toString();
        return all;
    };
    const QStringList first = uids();
    QCOMPARE(first.size(), fixture().size());
    // The set drops duplicates, so equal sizes mean that no two cards share a UID.
    QCOMPARE(QSet<QString>(first.cbegin(), first.cend()).size(), first.size());
    // Another customer gone, one added: the rest keep theirs.
    insertRaw(m_dir->path(), {QStringLiteral("(Isim) VALUES ('Yeni')")});
    // The temporary connection lives until the end of the full statement, so its handle stays
    // valid during exec and the file is closed before the next export.
    data::SqliteStatement::exec(
        data::SqliteConnection(m_dir->filePath(Store::VeriFile), data::SqliteConnection::Mode::ReadWrite).handle(),
        QStringLiteral("DELETE FROM Veri WHERE Id = 1"));
    const QStringList second = uids();
    // With first as A, B, C, deleting the first customer and adding one gives B, C, D. The
    // newcomer must not take over A's UID either.
    QCOMPARE(second.mid(0, 2), first.mid(1));
    QVERIFY(!first.contains(second.last()));
}

void tst_Export::badBytesAndAmountsAreMendedAndCounted_data()
{
    QTest::addColumn<QString>("format");
    // The name and the note count in both formats, which makes 2; the two amounts of the second
    // row bring the CSV to 4.
    QTest::addColumn<int>("mended"); // the vCard has no amounts
    QTest::newRow("csv") << QStringLiteral("csv") << 4;
    QTest::newRow("vcf") << QStringLiteral("vcf") << 2;
}

void tst_Export::badBytesAndAmountsAreMendedAndCounted()
{
    QFETCH(QString, format);
    QFETCH(int, mended);
    // Windows-1254 bytes from another program, long enough to need folding;
    // a NUL in a note; a fee typed with a decimal comma; an amount too large to write.
    insertRaw(m_dir->path(),
              {QStringLiteral("(Isim, Not1) VALUES (CAST(x'%1' AS TEXT), 'x')").arg(QStringLiteral("97").repeated(74)),
               QStringLiteral("(Isim, Not1, Ucret, Alinan) VALUES ('Nul', 'a' || char(0) || 'b', '12,5', 1e308)")});

    const QString file = m_dir->filePath(QStringLiteral("aktarilan.") + format);
    // Started here rather than through runExport to fail after 10 seconds, since an export stuck
    // on the long name would not end by itself.
    QProcess program;
    program.setWorkingDirectory(m_dir->path());
    program.start(exporter, {format, file});
    QVERIFY2(program.waitForFinished(10000), "the export did not end");
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(program.readAllStandardError())
                 .contains(QStringLiteral("5 müşteri yazıldı; %1 alan").arg(mended)),
             "the mended fields are not reported");

    // One replacement character stands for each of the 74 bad bytes, while the NUL in the note
    // below is dropped, turning its text into "ab".
    const QString replaced(74, QChar(0xFFFD));
    if (format == QStringLiteral("csv")) {
        const QJsonObject csv = readBack(format, file).object();
        const QStringList header = strings(csv[QStringLiteral("header")]);
        const QJsonArray rows = csv[QStringLiteral("rows")].toArray();
        auto cell = [&](int row, const QString& label) { return strings(rows[row])[header.indexOf(label)]; };
        QCOMPARE(cell(3, QStringLiteral("İsim")), replaced);
        QCOMPARE(cell(4, QStringLiteral("1. Not")), QStringLiteral("ab"));
        // The remainder has to be blank too, as neither amount it depends on could be used.
        for (const QString& amount : {QStringLiteral("Ücret"), QStringLiteral("Alınan"), QStringLiteral("Kalan")})
            QCOMPARE(cell(4, amount), QString());
    } else {
        const QJsonArray cards = readBack(format, file).array();
        QCOMPARE(cards.size(), 5);
        QCOMPARE(cards[3][QStringLiteral("fn")].toString(), replaced);
        QCOMPARE(strings(cards[4][QStringLiteral("note")]), QStringList({QStringLiteral("ab")}));
    }
}

void tst_Export::hostileTargetsAreRefused_data()
{
    QTest::addColumn<QString>(
        "setUp"); // what is made first: "link NAME TO", "hardlink NAME TO", "folder NAME", "read-only NAME"
    QTest::addColumn<QString>("target");
    const QString veri = Store::VeriFile;
    QTest::newRow("table by name") << QString() << veri;
    QTest::newRow("table by ./") << QString() << QStringLiteral("./") + veri;
    // ABS stands for the temporary folder, whose path the test fills in when it runs.
    QTest::newRow("table by absolute path") << QString() << QStringLiteral("ABS/") + Store::AyarFile;
    // The link points to the folder it lies in, so the path leads back to the table although its
    // text differs.
    QTest::newRow("table through a linked folder")
        << QStringLiteral("link burasi .") << QStringLiteral("burasi/") + veri;
    // The file does not exist at this point, so the refusal has to come from the name and not from
    // finding something there.
    QTest::newRow("log not there yet") << QString() << veri + QStringLiteral("-wal");
    QTest::newRow("shared memory") << QString() << Store::AyarFile + QStringLiteral("-shm");
    QTest::newRow("server address") << QString() << ServerChoice::FileName;
    QTest::newRow("symlink to the table") << QStringLiteral("link ad.csv Veri.db") << QStringLiteral("ad.csv");
    QTest::newRow("symlink elsewhere") << QStringLiteral("link ad.vcf baska.txt") << QStringLiteral("ad.vcf");
    QTest::newRow("hard link to the table")
        << QStringLiteral("hardlink sert.csv Veri.db") << QStringLiteral("sert.csv");
    QTest::newRow("in the backup folder") << QStringLiteral("folder Yedek") << QStringLiteral("Yedek/m.csv");
    QTest::newRow("a directory") << QStringLiteral("folder klasor") << QStringLiteral("klasor");
    QTest::newRow("a read-only file") << QStringLiteral("read-only salt.csv") << QStringLiteral("salt.csv");
}

void tst_Export::hostileTargetsAreRefused()
{
    QFETCH(QString, setUp);
    QFETCH(QString, target);
    const QDir folder(m_dir->path());
    target.replace(QStringLiteral("ABS"), folder.path());
    // Splitting an empty text still gives one empty element, so step[0] can be read and none of
    // the set-up branches applies.
    const QStringList step = setUp.split(u' ');
    QFile other(folder.filePath(QStringLiteral("baska.txt")));
    // Made for each row, as the "symlink elsewhere" case needs an existing file whose contents can
    // be checked afterwards.
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("someone else's") > 0);
    other.close();
    // The link stores the bare name, which the system resolves from the link's own folder. The
    // hard link below needs full paths, because the test does not run in that folder.
    if (step[0] == QStringLiteral("link"))
        QVERIFY(QFile::link(step[2], folder.filePath(step[1])));
    if (step[0] == QStringLiteral("hardlink"))
        QCOMPARE(::link(qPrintable(folder.filePath(step[2])), qPrintable(folder.filePath(step[1]))), 0);
    if (step[0] == QStringLiteral("folder"))
        QVERIFY(folder.mkdir(step[1]));
    if (step[0] == QStringLiteral("read-only")) {
        QFile file(folder.filePath(step[1]));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") > 0);
        QVERIFY(file.setPermissions(QFile::ReadOwner));
    }
    // Hidden and system entries are listed too, so that a leftover temporary file or a broken link
    // would show up in the comparison at the end.
    const QStringList before = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QByteArray tables =
        contentsOf(folder.filePath(Store::VeriFile)) + contentsOf(folder.filePath(Store::AyarFile));

    for (const QString& format : {QStringLiteral("csv"), QStringLiteral("vcf")}) {
        const Run run = runExport(folder.path(), {format, target});
        // Exit code 2 stands for a refused target or wrong usage, while an export that was
        // attempted and failed gives 1.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.startsWith(QStringLiteral("'%1' dosyasına yazılmaz: ").arg(target)),
                 qPrintable(run.errors));
    }
    QCOMPARE(contentsOf(folder.filePath(Store::VeriFile)) + contentsOf(folder.filePath(Store::AyarFile)), tables);
    QCOMPARE(contentsOf(other.fileName()), QByteArray("someone else's"));
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), before);
}

void tst_Export::failuresExplainAndLeaveTargetAlone_data()
{
    QTest::addColumn<QString>("damage"); // what happens to Veri.db first
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The target is the file that the test fills with an earlier export, so a failure that touched
    // it would be noticed.
    const QStringList csv {QStringLiteral("csv"), QStringLiteral("eski.csv")};
    QTest::newRow("missing table file") << QStringLiteral("remove") << csv
                                        << QStringLiteral("Cannot open 'Veri.db': the file does not exist");
    QTest::newRow("not a database") << QStringLiteral("text") << csv
                                    << QStringLiteral("'Veri.db' açılamadı: file is not a database");
    QTest::newRow("unknown format") << QString() << QStringList({QStringLiteral("xls"), QStringLiteral("eski.csv")})
                                    << QStringLiteral("Kullanım: BriloProAktar csv|vcf DOSYA");
    QTest::newRow("folder not there") << QString()
                                      << QStringList({QStringLiteral("vcf"), QStringLiteral("yok/eski.csv")})
                                      << QStringLiteral("'yok/eski.csv' yazılamadı: No such file or directory");
    // The program reads the name list through the index: a damaged one must
    // fail the export too, though the rows themselves can still be walked.
    QTest::newRow("damaged index") << QStringLiteral("index") << csv
                                   << QStringLiteral("'Veri.db' açılamadı: database disk image is malformed");
    QTest::newRow("disk full on the way")
        << QStringLiteral("limit") << csv << QStringLiteral("'eski.csv' yazılamadı: File too large");
    // Not the stale Veri.db left beside Baglanti.ini.
    QTest::newRow("server out of reach")
        << QStringLiteral("server") << csv
        << QStringLiteral("%1 sunucusundaki tablolar açılamadı: ").arg(data::PgAddress::displayName(ServerAddress));
}

void tst_Export::failuresExplainAndLeaveTargetAlone()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const QString veri = m_dir->filePath(Store::VeriFile);
    // The added customers come before the damage, as the index has to be there to be overwritten.
    // They also make the export large enough to hit the size limit.
    if (damage == QStringLiteral("index") || damage == QStringLiteral("limit"))
        store(m_dir->path(), QList<Customer>(200, fixture().first()));
    if (damage == QStringLiteral("index"))
        damageIndex(veri);
    // The "text" case deletes the database as well and then puts plain text in its place below.
    if (damage == QStringLiteral("remove") || damage == QStringLiteral("text"))
        QFile::remove(veri);
    if (damage == QStringLiteral("server"))
        ServerChoice::write(m_dir->path(), ServerAddress);
    if (damage == QStringLiteral("text")) {
        QFile file(veri);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("Ahmet;Fatma\n").repeated(100));
    }
    QFile earlier(m_dir->filePath(QStringLiteral("eski.csv")));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier export");
    earlier.close();

    // 64 blocks of 512 bytes allow 32,768 bytes, while the long notes of the 200 added customers
    // alone need 200 times 245, or 49,000, so the write has to fail on the way.
    const Run run = damage == QStringLiteral("limit") ? runExportLimited(m_dir->path(), arguments, 64)
                                                      : runExport(m_dir->path(), arguments);
    QCOMPARE(run.exitCode, arguments[0] == QStringLiteral("xls") ? 2 : 1);
    // A single line break means that the user gets one line of explanation and nothing after it.
    QVERIFY2(run.errors.startsWith(message) && run.errors.count(u'\n') == 1, qPrintable(run.errors));
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("earlier export"));
    // The pattern also matches names that continue after "eski.csv", so a partly written file left
    // beside the target would fail this.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("eski.csv*")}, QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("eski.csv")}));
}

void tst_Export::readOnlyDataFolderIsExplained()
{
    // Permission bits do not stop the superuser, so the export would succeed and the test would
    // prove nothing.
    if (geteuid() == 0)
        QSKIP("the superuser writes into read-only folders");
    // The target lies in a writable folder of its own, which leaves the data folder as the sole
    // cause of the failure.
    const QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("m.csv"));
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    const Run run = runExport(m_dir->path(), {QStringLiteral("csv"), target});
    // Write permission returns before the checks, because a failing check leaves the function at
    // once and the temporary folder could then not be emptied.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.errors.startsWith(QStringLiteral("'Veri.db' açılamadı: '%1' klasörüne yazılamıyor; ").arg(m_dir->path()))
            && run.errors.contains(QStringLiteral("(attempt to write a readonly database)")),
        qPrintable(run.errors));
    QVERIFY(!QFileInfo::exists(target));
}

// Needs no display: QImage, which the portrait uses, works without a GUI application object.
QTEST_GUILESS_MAIN(tst_Export)
#include "tst_Export.moc"
