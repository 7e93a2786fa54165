/*
 * Pins down how banner settings are read from and written to an INI file, down to the exact bytes:
 * number forms, text encodings, line ends, permissions and the choice of path. Qt Test runs a slot
 * once for each row its _data partner adds, with init() before each run, so a row starts in an
 * empty temporary folder. A typical test writes raw bytes to m_path or saves settings there, then
 * compares the bytes or the settings loaded back. The byte comparisons spell out the default
 * values, so they must change along with those.
 */
#include "BannerError.h"
#include "BannerSettings.h"
#include "Cp1254.h"
#include "GarbageFiles.h"
#include "IntegerText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Lets addColumn and QFETCH carry the struct as a meta type; it has to stand at global scope,
// ahead of that use.
Q_DECLARE_METATYPE(BannerSettings)

namespace {

// Joins the fields into one string so that a failed QCOMPARE prints both sides. Each arg() fills
// the lowest-numbered marker left, so the %30 inside the winter message of load_data() survives:
// it ranks after %7, and the calls run out first.
QString describe(const BannerSettings& s)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(s.message)
        .arg(s.textColour)
        .arg(s.backgroundColour)
        .arg(s.size)
        .arg(s.speed)
        .arg(s.step)
        .arg(s.position);
}

// Starts from the default settings and lets the callback set what differs, so a row shows just its
// own change.
BannerSettings defaultsWith(const std::function<void(BannerSettings&)>& change)
{
    BannerSettings settings;
    change(settings);
    return settings;
}

} // namespace

// Qt Test runs the private slots as tests; the helpers stay outside that section so that they are
// not run themselves.
class tst_BannerSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void integerText_data();
    void integerText();
    void load_data();
    void load();
    void firstSaveCreatesFile();
    void roundTrip_data();
    void roundTrip();
    void saveKeepsEncoding_data();
    void saveKeepsEncoding();
    void refusesWhatTheFileCannotHold_data();
    void refusesWhatTheFileCannotHold();
    void garbageStartsOnDefaults_data();
    void garbageStartsOnDefaults();
    void saveKeepsOtherLines();
    void savingTwiceChangesNothing();
    void refusedWrite_data();
    void refusedWrite();
    void saveKeepsPermissions();
    void everyByteSurvivesCodePage();
    void filePathFor_data();
    void filePathFor();
    void locate_data();
    void locate();

private:
    QByteArray fileBytes() const;
    void writeFile(const QByteArray& bytes) const;

    // Replaced before each run; destroying the old folder deletes its contents, so no file carries
    // over from one row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void tst_BannerSettings::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Reklam.INI"));
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here; tests that must tell them apart also count the folder's entries.
QByteArray tst_BannerSettings::fileBytes() const
{
    QFile file(m_path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The QFile closes at the end of the scope, so the bytes are written out before the caller loads
// them. A failed QVERIFY is recorded but returns from this helper alone; the calling test goes on.
void tst_BannerSettings::writeFile(const QByteArray& bytes) const
{
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Where valid is false, the value column is a filler that integerText() does not compare.
void tst_BannerSettings::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "50" << true << 50;
    QTest::newRow("leading blanks") << "  \t42" << true << 42;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("minus") << "-7" << true << -7;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("too large") << "2147483648" << false << 0;
    QTest::newRow("too small") << "-2147483649" << false << 0;
    // $, x and 0x start a hexadecimal number, the letter in either case: 32 there means 3 * 16 + 2
    // = 50.
    QTest::newRow("dollar") << "$32" << true << 50;
    QTest::newRow("x") << "x32" << true << 50;
    QTest::newRow("X") << "X1f" << true << 31;
    QTest::newRow("0x") << "0x32" << true << 50;
    QTest::newRow("0X") << "0XfF" << true << 255;
    // Eight hexadecimal digits are taken as the bit pattern of a 32-bit int, so FFFFFFFF is -1 and
    // not out of range.
    QTest::newRow("32-bit pattern") << "$FFFFFFFF" << true << -1;
    // Eight of these nine digits are leading zeros and do not count; $123456789 below has nine
    // that do, more than 32 bits can hold.
    QTest::newRow("leading zeros are not significant") << "$000000001" << true << 1;
    QTest::newRow("nine digits") << "$123456789" << false << 0;
    QTest::newRow("dollar alone") << "$" << false << 0;
    QTest::newRow("0x alone") << "0x" << false << 0;
    QTest::newRow("word") << "fast" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks") << "   " << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("trailing text") << "5a" << false << 0;
    QTest::newRow("trailing blank") << "5 " << false << 0;
    QTest::newRow("percent") << "%101" << false << 0;
    QTest::newRow("ampersand") << "&17" << false << 0;
    QTest::newRow("decimal separator") << "1,5" << false << 0;
}

void tst_BannerSettings::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = IntegerText::parse(text);
    QCOMPARE(parsed.has_value(), valid);
    // A mismatch above has already left the test, so a valid row gets here with a value to
    // dereference.
    if (valid)
        QCOMPARE(*parsed, value);
}

// Pairs the raw bytes of a file with the settings load() must give. A key that is missing,
// malformed or out of range gives its default, not an error.
void tst_BannerSettings::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<BannerSettings>("expected");
    const QByteArray longMessage(3000, 'a');

    // A null array, unlike an empty one, makes load() write no file at all.
    QTest::newRow("missing file") << QByteArray() << BannerSettings {};
    QTest::newRow("every key") << QByteArray("[Ayarlar]\r\nMesaj=Indirim\r\nFRenk=9\r\nBRenk=15\r\nFBoy=40\r\n"
                                             "Hiz=20\r\nAdim=3\r\nDurum=2\r\n")
                               << BannerSettings {"Indirim", 9, 15, 40, 20, 3, 2};
    QTest::newRow("hex speed") << QByteArray("[Ayarlar]\nHiz=0x32\n") << BannerSettings {};
    QTest::newRow("garbage speed") << QByteArray("[Ayarlar]\nHiz=fast\nAdim=$\nFBoy=0x\n") << BannerSettings {};
    QTest::newRow("names in any case") << QByteArray("[aYARLAR]\nmesaj=x\nHIZ=7\n")
                                       << defaultsWith([](auto& s) { s.message = "x", s.speed = 7; });
    // Blanks around the name and the value are dropped first, then the pair of quotes, which is
    // what keeps the blanks inside them.
    QTest::newRow("blanks and quotes") << QByteArray("[Ayarlar]\n  Mesaj  =  \"  x  \"  \n")
                                       << defaultsWith([](auto& s) { s.message = "  x  "; });
    QTest::newRow("position 7") << QByteArray("[Ayarlar]\nDurum=7\n") << BannerSettings {};
    QTest::newRow("position 3") << QByteArray("[Ayarlar]\nDurum=3\n") << defaultsWith([](auto& s) { s.position = 3; });
    // Colours run from 0 to 15; 16 and -1 lie just outside, and both fall back to their defaults.
    QTest::newRow("colour outside palette") << QByteArray("[Ayarlar]\nFRenk=16\nBRenk=-1\n") << BannerSettings {};
    // The first match wins for keys and for sections: Adim is 1, and the second [Ayarlar] is not
    // searched even for Hiz, which the first one lacks.
    QTest::newRow("first of duplicates") << QByteArray("[Ayarlar]\nAdim=1\nAdim=2\n[Ayarlar]\nAdim=3\nHiz=9\n")
                                         << defaultsWith([](auto& s) { s.step = 1; });
    QTest::newRow("other section's keys") << QByteArray("[Baska]\nHiz=9\n") << BannerSettings {};
    QTest::newRow("CR line ends") << QByteArray("[Ayarlar]\rHiz=9\rAdim=2\r")
                                  << defaultsWith([](auto& s) { s.speed = 9, s.step = 2; });
    // The length is passed because a constructor given the pointer alone would stop at the NUL.
    // The value ends there, but reading goes on, so Hiz on the next line still counts.
    QTest::newRow("NUL ends a value") << QByteArray("[Ayarlar]\nMesaj=ab\0cd\nHiz=9\n", 27)
                                      << defaultsWith([](auto& s) { s.message = "ab", s.speed = 9; });
    // These bytes are not valid UTF-8, so they are read as Windows-1254, one character for each
    // byte.
    QTest::newRow("Turkish letters") << QByteArray("[Ayarlar]\nMesaj=\xE7\xF0\xFD\xDD\xF6\xFE\xFC\x80\n")
                                     << defaultsWith([](auto& s) { s.message = "çğıİöşü€"; });
    // A message that is too long is cut to 2047 characters, not refused.
    QTest::newRow("3000 characters") << "[Ayarlar]\nMesaj=" + longMessage + "\n"
                                     << defaultsWith([&](auto& s) { s.message = QString(longMessage.left(2047)); });

    // The same message as an editor writes it.
    const QString winter = QStringLiteral("Kış indirimi: tüm ürünlerde %30 İNDİRİM!");
    const auto winterMessage = defaultsWith([&](auto& s) { s.message = winter; });
    QTest::newRow("UTF-8") << "[Ayarlar]\nMesaj=" + winter.toUtf8() + "\nFBoy=90\n"
                           << defaultsWith([&](auto& s) { s.message = winter, s.size = 90; });
    // The mark must not be taken as part of the first line, or [Ayarlar] would not be recognised
    // and the defaults would come back.
    QTest::newRow("byte-order mark") << "\xEF\xBB\xBF[Ayarlar]\r\nMesaj=" + winter.toUtf8() + "\r\n" << winterMessage;
    QTest::newRow("byte-order mark, ASCII only")
        << QByteArray("\xEF\xBB\xBF[Ayarlar]\nHiz=9\n") << defaultsWith([](auto& s) { s.speed = 9; });
    // The message is UTF-8 while the About lines hold Windows-1254 bytes. A verdict on the file as
    // a whole would find invalid UTF-8 and garble the message, so the encoding has to be judged in
    // smaller pieces.
    QTest::newRow("dialog's file edited in an editor")
        << "[Ayarlar]\r\nMesaj=" + winter.toUtf8() + "\nFBoy=90\r\n\r\n[About]\r\nYazan=Kavrel Yaz\xFDl\xFDm\r\n"
        << defaultsWith([&](auto& s) { s.message = winter, s.size = 90; });
    // Within a value the verdict covers all of it: FD breaks the UTF-8, so the valid pair C3 A7 is
    // read as two Windows-1254 characters as well, not as ç.
    QTest::newRow("UTF-8 and Windows-1254 in one value")
        << QByteArray("[Ayarlar]\nMesaj=\xC3\xA7 \xFD\n") << defaultsWith([](auto& s) { s.message = "Ã§ ı"; });
    // C4 announces a second byte that the line end cuts off, so it is read as the Windows-1254
    // letter Ä.
    QTest::newRow("cut UTF-8 sequence") << QByteArray("[Ayarlar]\nMesaj=K\xC4\n")
                                        << defaultsWith([](auto& s) { s.message = "KÄ"; });
    // ED A0 80 would decode to the surrogate U+D800, which UTF-8 forbids; it becomes three
    // Windows-1254 characters, the middle one a no-break space.
    QTest::newRow("encoded surrogate") << QByteArray("[Ayarlar]\nMesaj=\xED\xA0\x80\n")
                                       << defaultsWith([](auto& s) { s.message = "í\u00A0€"; });
    // C0 AF is a two-byte spelling of the slash, which UTF-8 accepts as a single byte only.
    QTest::newRow("overlong UTF-8") << QByteArray("[Ayarlar]\nMesaj=\xC0\xAF\n")
                                    << defaultsWith([](auto& s) { s.message = "À¯"; });
    // The limit counts characters, not bytes nor halves of a character.
    QTest::newRow("3000 Turkish letters in UTF-8") << "[Ayarlar]\nMesaj=" + QString(3000, u'ş').toUtf8() + "\n"
                                                   << defaultsWith([](auto& s) { s.message = QString(2047, u'ş'); });
    // One character, but two QChars: 2047 of them fill 4094. A limit counted in QChars would stop
    // in the middle of the 1024th.
    const QString smile = QStringLiteral("😀");
    QTest::newRow("3000 characters outside the basic plane")
        << "[Ayarlar]\nMesaj=" + smile.repeated(3000).toUtf8() + "\n"
        << defaultsWith([&](auto& s) { s.message = smile.repeated(2047); });
}

void tst_BannerSettings::load()
{
    QFETCH(QByteArray, file);
    QFETCH(BannerSettings, expected);
    if (!file.isNull())
        writeFile(file);
    QCOMPARE(describe(BannerSettings::load(m_path)), describe(expected));
}

// Fixes the bytes of a file made from nothing: CR LF line ends, Windows-1254 text (FD is ı), the
// keys in a set order, and [About] after a blank line.
void tst_BannerSettings::firstSaveCreatesFile()
{
    BannerSettings {}.save(m_path);
    QCOMPARE(fileBytes(), QByteArray("[Ayarlar]\r\nMesaj=Kavrel\r\nFRenk=11\r\nBRenk=0\r\nFBoy=100\r\nHiz=50\r\n"
                                     "Adim=5\r\nDurum=-1\r\n\r\n[About]\r\nYazan=Kavrel Yaz\xFDl\xFDm\r\n"
                                     "Yap\xFDm=Kavrel\r\n"));
}

void tst_BannerSettings::roundTrip_data()
{
    QTest::addColumn<BannerSettings>("saved");
    QTest::addColumn<BannerSettings>("loaded");
    // Size, speed and step come back unchanged even when negative, down to the smallest int. That
    // one is written as a subtraction because 2147483648 does not fit an int literal.
    const BannerSettings turkish {"çğıİöşü€ ÇĞÖŞÜ", 15, 4, -3, -1, -2147483647 - 1, 3};
    QTest::newRow("Turkish letters and extremes") << turkish << turkish;
    // Texts that are easy to misread: load() strips outer blanks and quotes, and = or brackets
    // look like file syntax. Saving has to write them so that the same text comes back.
    for (const char* message : {" padded ", "\"quoted\"", "'x'", "a=b", "[x]", ""}) {
        const auto settings = defaultsWith([&](auto& s) { s.message = message; });
        QTest::newRow(message) << settings << settings;
    }
    // A line break would start a line of its own in the file, read as another key.
    QTest::newRow("line break") << defaultsWith([](auto& s) { s.message = "Merhaba\nFBoy=3"; })
                                << defaultsWith([](auto& s) { s.message = "Merhaba FBoy=3"; });
    // CR LF is one break and becomes one blank, while two LFs become two, hence the double blank
    // before d.
    QTest::newRow("every kind of line break") << defaultsWith([](auto& s) { s.message = "a\r\nb\rc\n\nd"; })
                                              << defaultsWith([](auto& s) { s.message = "a b c  d"; });
}

void tst_BannerSettings::roundTrip()
{
    QFETCH(BannerSettings, saved);
    QFETCH(BannerSettings, loaded);
    saved.save(m_path);
    QCOMPARE(describe(BannerSettings::load(m_path)), describe(loaded));
}

// save() must keep the encoding, byte-order mark and line ends it finds. The new message holds ı
// and ş, which are one byte each in Windows-1254 (FD, FE) and two each in UTF-8, so a wrong choice
// shows in the bytes.
void tst_BannerSettings::saveKeepsEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    const QByteArray kis = QStringLiteral("Kış").toUtf8();
    const QByteArray about1254 = "[About]\r\nYazan=Kavrel Yaz\xFDl\xFDm\r\nYap\xFDm=Kavrel\r\n";
    const QByteArray aboutUtf8 = QStringLiteral("[About]\nYazan=Kavrel Yazılım\nYapım=Kavrel\n").toUtf8();
    // Default lines for the keys a file lacks, in the order save() adds them.
    const QByteArray others = "FRenk=11\nBRenk=0\nFBoy=100\nHiz=50\nAdim=5\nDurum=-1\n";

    QTest::newRow("editor's UTF-8, LF") << "[Ayarlar]\nMesaj=" + kis + "\n"
                                        << "[Ayarlar]\nMesaj=yeni " + kis + "\n" + others + "\n" + aboutUtf8;
    // Apart from the mark the file is ASCII, so the mark alone settles on UTF-8. Hiz is rewritten
    // where it stands, and the missing keys, Mesaj among them, follow it.
    QTest::newRow("byte-order mark, CR LF")
        << QByteArray("\xEF\xBB\xBF[Ayarlar]\r\nHiz=1\r\n")
        << QByteArray("\xEF\xBB\xBF[Ayarlar]\nHiz=50\nMesaj=yeni " + kis
                      + "\nFRenk=11\nBRenk=0\nFBoy=100\nAdim=5\nDurum=-1\n\n" + aboutUtf8)
               .replace("\n", "\r\n");
    // Every key goes over to UTF-8, the dialog's own included: none is left behind.
    QTest::newRow("dialog's file edited in an editor")
        << "[Ayarlar]\r\nMesaj=" + kis + "\r\n\r\n" + about1254
        << QByteArray("[Ayarlar]\nMesaj=yeni " + kis + "\n" + others + "\n" + aboutUtf8).replace("\n", "\r\n");
    QTest::newRow("Windows-1254, LF") << QByteArray("[Ayarlar]\nMesaj=K\xFD\xFE\n")
                                      << QByteArray("[Ayarlar]\nMesaj=yeni K\xFD\xFE\n") + others + "\n"
                                             + QByteArray(about1254).replace("\r\n", "\n");
    // ASCII fits both encodings and, without a mark, is continued as Windows-1254. about1254 is
    // added after replace() because its line ends are CR LF already and would become CR CR LF.
    QTest::newRow("ASCII") << QByteArray("[Ayarlar]\r\nMesaj=x\r\n")
                           << QByteArray("[Ayarlar]\nMesaj=yeni K\xFD\xFE\n" + others + "\n").replace("\n", "\r\n")
                                  + about1254;
    QTest::newRow("invalid UTF-8")
        << QByteArray("[Ayarlar]\r\nMesaj=\xC3\xA7 \xFD\r\n")
        << QByteArray("[Ayarlar]\nMesaj=yeni K\xFD\xFE\n" + others + "\n").replace("\n", "\r\n") + about1254;
}

void tst_BannerSettings::saveKeepsEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    writeFile(before);
    defaultsWith([](auto& s) { s.message = "yeni Kış"; }).save(m_path);
    QCOMPARE(fileBytes(), after);
    QCOMPARE(BannerSettings::load(m_path).message, QStringLiteral("yeni Kış"));
}

// A character the file's encoding lacks must make save() throw a BannerError that names it, and
// leave the disk as it was.
void tst_BannerSettings::refusesWhatTheFileCannotHold_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file yet
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("refusal"); // empty: saved
    const auto refusal = [](const char* named) {
        return QStringLiteral(
                   "Ayarlar kaydedilmedi: %1 karakteri Windows-1254 kodlamasındaki ayar dosyasına yazılamaz.")
            .arg(QString::fromUtf8(named));
    };
    const QByteArray cp1254File("[Ayarlar]\r\nMesaj=K\xFD\xFE\r\n");
    // Windows-1254 has neither ə nor ✓; the refusal names the first of them.
    QTest::newRow("schwa, Windows-1254 file") << cp1254File << "Kış ə ✓" << refusal("\"ə\" (U+0259)");
    // A new file is Windows-1254, so the emoji is refused. It is named as one code point, not as
    // the two surrogates QString stores.
    QTest::newRow("emoji, new file") << QByteArray() << "Kış 😀" << refusal("\"😀\" (U+1F600)");
    QTest::newRow("emoji, UTF-8 file") << QStringLiteral("[Ayarlar]\nMesaj=Kış\n").toUtf8() << "Kış ə 😀" << QString();
    // The mark is enough to make a file UTF-8, even with no text after it.
    QTest::newRow("emoji, byte-order mark") << QByteArray("\xEF\xBB\xBF") << "😀" << QString();
}

void tst_BannerSettings::refusesWhatTheFileCannotHold()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, message);
    QFETCH(QString, refusal);
    if (!before.isNull())
        writeFile(before);
    // Stays empty when save() does not throw, which is what the rows with an empty refusal expect.
    QString error;
    try {
        defaultsWith([&](auto& s) { s.message = message; }).save(m_path);
    } catch (const BannerError& e) {
        error = e.message();
    }
    QCOMPARE(error, refusal);
    if (refusal.isEmpty())
        QCOMPARE(BannerSettings::load(m_path).message, message);
    else
        QCOMPARE(fileBytes(), before);
    // A refusal with no earlier file must leave the folder empty. In the other rows the settings
    // file has to be the one entry, so a leftover temporary file fails the test.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), before.isNull() && !refusal.isEmpty() ? 0 : 1);
}

void tst_BannerSettings::garbageStartsOnDefaults_data()
{
    QTest::addColumn<QByteArray>("garbage");
    for (const GarbageFile& garbage : garbageFiles())
        QTest::newRow(garbage.name) << garbage.bytes;
}

// A megabyte that is no settings file starts the banner on its defaults
// (bench/banner/bench_settings_file prints how long that takes).
void tst_BannerSettings::garbageStartsOnDefaults()
{
    QFETCH(QByteArray, garbage);
    writeFile(garbage);
    QCOMPARE(describe(BannerSettings::load(m_path)), describe(BannerSettings {}));
}

void tst_BannerSettings::saveKeepsOtherLines()
{
    // Foreign lines, Extra and the lower-case section name must stay. Mesaj and FRenk change in
    // place, the missing keys go in before the blank line that closes the section, and X=1, which
    // has no line end, gets one before [About] is added.
    writeFile("; kept comment\n[Other]\nKey = some value ; not ours\n\n[ayarlar]\nMesaj=old\nExtra=1\nFRenk=3\n\n"
              "[Tail]\nX=1");
    defaultsWith([](auto& s) { s.message = "yeni", s.textColour = 9; }).save(m_path);
    QCOMPARE(fileBytes(), QByteArray("; kept comment\n[Other]\nKey = some value ; not ours\n\n[ayarlar]\n"
                                     "Mesaj=yeni\nExtra=1\nFRenk=9\nBRenk=0\nFBoy=100\nHiz=50\nAdim=5\nDurum=-1\n\n"
                                     "[Tail]\nX=1\n\n[About]\nYazan=Kavrel Yaz\xFDl\xFDm\nYap\xFDm=Kavrel\n"));
}

// The first save adds the missing lines; the second must find them again and not add another set.
// Counting Hiz= also rules out a duplicate made by the first.
void tst_BannerSettings::savingTwiceChangesNothing()
{
    writeFile("[Ayarlar]\r\nHiz=1\r\n");
    BannerSettings {}.save(m_path);
    const QByteArray once = fileBytes();
    BannerSettings {}.save(m_path);
    QCOMPARE(fileBytes(), once);
    QCOMPARE(once.count("Hiz="), 1);
}

void tst_BannerSettings::refusedWrite_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QFile::Permissions>("filePermissions");
    QTest::addColumn<QFile::Permissions>("folderPermissions");
    const auto readOnly = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
    // Entering a folder takes the execute right, so the file stays reachable while no entry can be
    // added or removed.
    const auto folderReadOnly = readOnly | QFile::ExeOwner | QFile::ExeUser;
    const auto writable = readOnly | QFile::WriteOwner | QFile::WriteUser;
    // On Unix, replacing a file by renaming takes write access to the folder, not to the file.
    // With a writable folder, the refusal has to come from the file's own read-only state.
    QTest::newRow("read-only file") << true << readOnly << (folderReadOnly | QFile::WriteOwner | QFile::WriteUser);
    // The file itself could be written in place, yet the save is expected to fail.
    QTest::newRow("read-only folder") << true << writable << folderReadOnly;
    QTest::newRow("read-only folder, no file") << false << writable << folderReadOnly;
}

void tst_BannerSettings::refusedWrite()
{
    QFETCH(bool, fileExists);
    QFETCH(QFile::Permissions, filePermissions);
    QFETCH(QFile::Permissions, folderPermissions);
    const QByteArray old("[Ayarlar]\nHiz=7\n");
    if (fileExists) {
        writeFile(old);
        QVERIFY(QFile::setPermissions(m_path, filePermissions));
    }
    QVERIFY(QFile::setPermissions(m_dir->path(), folderPermissions));
    QString message;
    try {
        BannerSettings {}.save(m_path);
    } catch (const BannerError& error) {
        message = QString::fromStdString(error.what());
    }
    // Rights are given back before the first comparison: QCOMPARE returns on failure, and
    // QTemporaryDir could not delete a file from a folder it may not write to.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QCOMPARE(message, "Unable to write to " + m_path);
    QCOMPARE(fileBytes(), fileExists ? old : QByteArray());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), fileExists ? 1 : 0);
}

void tst_BannerSettings::saveKeepsPermissions()
{
    writeFile("[Ayarlar]\n");
    // QFile::permissions() reports the current user's rights beside the owner's, so both sets
    // belong in the expected value. Saving through a fresh file would lose this mode unless it
    // were copied over.
    const auto permissions =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_path, permissions));
    BannerSettings {}.save(m_path);
    QCOMPARE(QFile::permissions(m_path), permissions);
}

// Windows-1254 leaves some bytes, such as 81, without a character. decode() must still turn each
// into something encode() maps back, or text passing through both would lose bytes.
void tst_BannerSettings::everyByteSurvivesCodePage()
{
    QByteArray bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(char(byte));
    QCOMPARE(Cp1254::encode(Cp1254::decode(bytes)), bytes);
}

// .INI replaces what follows the last dot of the file name; earlier dots stay, and dots in folder
// names do not count.
void tst_BannerSettings::filePathFor_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("settings");
    QTest::newRow("no extension") << "/opt/bin/Reklam"
                                  << "/opt/bin/Reklam.INI";
    QTest::newRow("extension") << "/opt/bin/Reklam.exe"
                               << "/opt/bin/Reklam.INI";
    QTest::newRow("dotted folder") << "/opt/a.b/Reklam"
                                   << "/opt/a.b/Reklam.INI";
    QTest::newRow("two dots") << "/opt/bin/Rek.lam.exe"
                              << "/opt/bin/Rek.lam.INI";
}

void tst_BannerSettings::filePathFor()
{
    QFETCH(QString, program);
    QFETCH(QString, settings);
    QCOMPARE(BannerSettings::filePathFor(program), settings);
}

// A file beside the program wins; otherwise the path in the configuration folder comes back,
// whether or not a file is there.
void tst_BannerSettings::locate_data()
{
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("inConfigFolder");
    QTest::addColumn<QString>("found");
    QTest::newRow("beside the program only") << true << false << "bin/Reklam.INI";
    QTest::newRow("beside the program wins") << true << true << "bin/Reklam.INI";
    QTest::newRow("configuration folder") << false << true << "config/Reklam.INI";
    QTest::newRow("neither: created in the configuration folder") << false << false << "config/Reklam.INI";
}

void tst_BannerSettings::locate()
{
    QFETCH(bool, besideProgram);
    QFETCH(bool, inConfigFolder);
    QFETCH(QString, found);
    const QDir root(m_dir->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("config")));
    for (const auto& [present, path] : {std::pair(besideProgram, QStringLiteral("bin/Reklam.INI")),
                                        std::pair(inConfigFolder, QStringLiteral("config/Reklam.INI"))}) {
        QFile file(root.filePath(path));
        // open() is reached just for a file that should be present and creates it empty, so
        // existence decides, not content.
        QVERIFY(!present || file.open(QIODevice::WriteOnly));
    }
    QCOMPARE(
        BannerSettings::locate(root.filePath(QStringLiteral("bin/Reklam")), root.filePath(QStringLiteral("config"))),
        root.filePath(found));
}

// Needs no display. The moc include below is required because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(tst_BannerSettings)
#include "tst_BannerSettings.moc"
