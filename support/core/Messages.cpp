/*
 * Builds the sentences and returns them as finished strings; showing them is left to the caller.
 * Sentences that may carry a cause pass it to withWords, which sets it after a colon. Several
 * functions give only a fragment without a full stop, made to stand inside another sentence, as
 * tableMissing can be the cause in cannotJoin. Nothing is stored, so the calls need no order, but
 * many sentences also state what has or has not been done, and the caller must see that this is
 * true.
 */
#include "Messages.h"

namespace support::Messages {

namespace {

// The engine's own words after ours, when it said any.
QString withWords(const QString& sentence, const QString& engineWords)
{
    // One arg call fills both places, so a "%1" inside the sentence or the engine's words stays as
    // text; chained calls could replace it. Without engine words no colon is left hanging.
    return engineWords.isEmpty() ? sentence : QStringLiteral("%1: %2").arg(sentence, engineWords);
}

} // namespace

QString addressUnreadable(const QString& engineWords)
{
    return withWords(QStringLiteral("Sunucunun adresi okunamadı"), engineWords);
}

// Takes no address, so the password in it cannot be repeated in the message.
QString addressHoldsPassword()
{
    return QStringLiteral("Adres bir şifre içeriyor; şifre adrese yazılmaz. Adresi şifresiz verin: sunucu şifre "
                          "isteyince program sorar, ya da şifreyi ~/.pgpass dosyasına veya bir libpq servis "
                          "dosyasına koyun.");
}

// Says that the file has already been closed to others (0600), so that must be done before this is
// shown. Only the path is named, not the line with the password.
QString connectionFileHoldsPassword(const QString& path)
{
    return QStringLiteral("%1 bir şifre içeriyor; dosya yalnız size açık kılındı (0600). Şifreyi ~/.pgpass "
                          "dosyasına taşıyın ve Adres satırından silin.")
        .arg(path);
}

QString cannotReach(const QString& server, const QString& engineWords)
{
    return withWords(QStringLiteral("%1 sunucusuna bağlanılamadı").arg(server), engineWords);
}

QString cannotOpen(const QString& server, const QString& engineWords)
{
    return withWords(QStringLiteral("%1 sunucusundaki tablolar açılamadı").arg(server), engineWords);
}

QString connectionLost(const QString& engineWords)
{
    return withWords(QStringLiteral("Sunucuyla bağlantı koptu"), engineWords);
}

// The 10 seconds are part of the text and must be changed together with the time limit they
// describe.
QString noAnswerInTime()
{
    return QStringLiteral("Sunucu 10 saniye içinde yanıt vermedi; işlem iptal edildi.");
}

// major is what the server runs, supported what the program works with; swapped, the sentence
// would still read well but be false.
QString otherMajorVersion(int major, int supported)
{
    return QStringLiteral("Sunucuda PostgreSQL %1 çalışıyor; bu program PostgreSQL %2 ile çalışır.")
        .arg(major)
        .arg(supported);
}

QString passwordNotFound(const QString& server, const QString& user, const QString& passwordFile)
{
    return QStringLiteral("%1 sunucusu '%2' için bir şifre istiyor; şifre %3 dosyasında yok.")
        .arg(server, user, passwordFile);
}

QString passwordPrompt(const QString& server)
{
    return QStringLiteral("%1 için şifre: ").arg(server);
}

QString rememberPasswordQuestion(const QString& passwordFile)
{
    // The capital H announces "no" as the answer to an empty line, so whoever reads the reply has
    // to take it that way.
    return QStringLiteral("Şifre bu bilgisayarda %1 dosyasında hatırlansın mı? (e/H) ").arg(passwordFile);
}

QString passwordWithoutTerminal(const QString& server, const QString& passwordFile)
{
    // The fields are in the order of libpq's password file: host, port, database, user, password.
    // libpq ignores that file when its permissions are wider than 0600.
    return QStringLiteral("%1 sunucusu bir şifre istiyor: programı bir uçbirimde çalıştırın ya da şifreyi %2 "
                          "dosyasına yazın (makine:port:veritabanı:kullanıcı:şifre, izinler 0600).")
        .arg(server, passwordFile);
}

QString setupUsage()
{
    // The brackets nest: --duzelterek goes only with --tasi, --tasi only with --sunucu, and
    // --baglan stands alone.
    return QStringLiteral("Kullanım: BriloProKur [--sunucu ADRES [--tasi [--duzelterek]] | --baglan ADRES]");
}

// Promises that nothing was created, so the check for existing files belongs before the first one
// is made.
QString alreadyExists(const QString& path)
{
    return QStringLiteral("'%1' zaten var; hiçbir şey oluşturulmadı.").arg(path);
}

QString cannotCreateFile(const QString& path, const QString& engineWords)
{
    return withWords(QStringLiteral("'%1' oluşturulamadı").arg(path), engineWords);
}

QString createdFiles(const QString& veri, const QString& ayar, const QString& folder)
{
    return QStringLiteral("%1 ve %2, %3 klasöründe oluşturuldu.").arg(veri, ayar, folder);
}

QString cannotSetUp(const QString& server, const QString& cause)
{
    return withWords(QStringLiteral("%1 sunucusunda tablolar kurulamadı").arg(server), cause);
}

// No full stop, so that it can follow the colon in cannotSetUp.
QString tableAlreadyExists(const QString& table)
{
    return QStringLiteral("'%1' tablosu zaten var; hiçbir şey kurulmadı").arg(table);
}

QString createdOnServer(const QString& server, const QString& folder)
{
    return QStringLiteral("Tablolar %1 sunucusunda kuruldu; Baglanti.ini %2 klasörüne yazıldı.").arg(server, folder);
}

QString tableMissing(const QString& table)
{
    return QStringLiteral("sunucuda '%1' tablosu yok (önce bir kez BriloProKur --sunucu çalıştırılmalı)").arg(table);
}

QString tableRightsMissing(const QString& table, const QString& user, const QString& rights)
{
    // The user comes first in the sentence though the table is the first parameter; the order in
    // arg follows the sentence.
    return QStringLiteral("'%1' kullanıcısının '%2' tablosunda %3 hakkı yok (sunucuda GRANT ile verilmeli)")
        .arg(user, table, rights);
}

QString cannotJoin(const QString& server, const QString& cause)
{
    // Only true while Baglanti.ini has not been written.
    return withWords(QStringLiteral("%1 sunucusuna bağlanma kaydedilmedi; Baglanti.ini yazılmadı").arg(server), cause);
}

QString joined(const QString& server, const QString& folder)
{
    return QStringLiteral("%1 sunucusundaki tablolar denendi; Baglanti.ini %2 klasörüne yazıldı.").arg(server, folder);
}

QString replacedConnection(const QString& path, const QString& previous)
{
    // Both values go in with one call, so a percent sequence in the path is not taken for a place
    // to fill.
    return QStringLiteral("%1 değiştirildi; önceki sunucu: %2").arg(path, previous);
}

QString rowsOnBothSides(const QString& table, qint64 inFile, qint64 onServer)
{
    // For table "T" with 120 and 118 rows: "T: dosyada 120 satır, sunucuda 118". The numbers are
    // written without digit grouping.
    return QStringLiteral("%1: dosyada %2 satır, sunucuda %3").arg(table).arg(inFile).arg(onServer);
}

QString tableDiffers(const QString& table)
{
    return QStringLiteral("'%1' tablosu sunucuda dosyadakinden farklı; hiçbir şey taşınmadı").arg(table);
}

QString checksumFailed()
{
    return QStringLiteral("dosyanın sağlama toplamı alınamadı");
}

QString noPrimaryKey(const QString& table)
{
    return QStringLiteral("'%1' tablosunun birincil anahtarı yok").arg(table);
}

// One line of the list given to unfitValuesRefused or mendedValues, indented by two blanks. With
// customerRow(12), column "X", value "abc" and notANumber() it reads "  müşteri 12, X: abc (sayı
// değil)".
QString unfitValue(const QString& row, const QString& column, const QString& stored, const QString& reason)
{
    return QStringLiteral("  %1, %2: %3 (%4)").arg(row, column, stored, reason);
}

QString unfitValuesRefused(qsizetype count, const QString& list)
{
    // The list is filled in last: it quotes stored values, and a "%1" among them would be replaced
    // by an arg call after it.
    return QStringLiteral("Dosyada sunucunun olduğu gibi alamayacağı %1 değer var; hiçbir şey taşınmadı. Bu "
                          "değerleri düzelterek taşımak için --duzelterek ekleyin.\n%2")
        .arg(count)
        .arg(list);
}

QString mendedValues(qsizetype count, const QString& list)
{
    // The list comes last here for the same reason.
    return QStringLiteral("%1 değer düzeltilerek taşındı:\n%2").arg(count).arg(list);
}

QString customerRow(qint64 id)
{
    return QStringLiteral("müşteri %1").arg(id);
}

// A settings row is named by its place, a customer by its id.
QString settingsRow(qint64 place)
{
    return QStringLiteral("ayar satırı %1").arg(place);
}

QString notANumber()
{
    return QStringLiteral("sayı değil");
}

// Two cases in one text: a NUL is valid UTF-8, yet PostgreSQL text cannot hold it.
QString notUtf8()
{
    return QStringLiteral("geçersiz UTF-8 ya da NUL baytı");
}

QString notADate()
{
    return QStringLiteral("okunabilir bir tarih değil");
}

QString notAFlag()
{
    return QStringLiteral("ne 0 ne 1");
}

// The limit counts characters, not bytes: "ş" is one character but two bytes in UTF-8.
QString longerThan(int characters)
{
    return QStringLiteral("%1 karakterden uzun").arg(characters);
}

// Tells what became of a value, where the fragments before it tell what is wrong with one.
QString emptied()
{
    return QStringLiteral("boş bırakıldı");
}

QString exportUsage()
{
    return QStringLiteral("Kullanım: BriloProAktar csv|vcf DOSYA");
}

// The reason is a fragment such as the next four functions give: with isReadOnly() the middle
// reads "yazılmaz: salt okunur;". It belongs to checks made before anything is written.
QString exportRefused(const QString& target, const QString& reason)
{
    return QStringLiteral("'%1' dosyasına yazılmaz: %2; hiçbir şey yazılmadı.").arg(target, reason);
}

QString isDataFile(const QString& name)
{
    return QStringLiteral("'%1' veri dosyasının kendisi").arg(name);
}

QString isInBackupFolder(const QString& folder)
{
    return QStringLiteral("'%1' yedek klasörünün içinde").arg(folder);
}

QString isNotRegularFile()
{
    return QStringLiteral("sıradan bir dosya değil");
}

QString isReadOnly()
{
    return QStringLiteral("salt okunur");
}

// Unlike exportRefused, this makes no promise that nothing was written.
QString cannotWrite(const QString& target, const QString& engineWords)
{
    return withWords(QStringLiteral("'%1' yazılamadı").arg(target), engineWords);
}

QString cannotOpenTable(const QString& location, const QString& engineWords)
{
    return withWords(QStringLiteral("'%1' açılamadı").arg(location), engineWords);
}

QString cannotRead(const QString& location, const QString& engineWords)
{
    return withWords(QStringLiteral("'%1' okunamadı").arg(location), engineWords);
}

// The second number counts fields, not customers, so it can be the larger one when a customer had
// several mended.
QString exportMended(qint64 customers, qint64 fields)
{
    return QStringLiteral("%1 müşteri yazıldı; %2 alan düzeltildi (UTF-8 olmayan baytlar, NUL karakterleri, sayı "
                          "olmayan tutarlar)")
        .arg(customers)
        .arg(fields);
}

} // namespace support::Messages
