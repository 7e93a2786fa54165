/*
 * Generates SQLite customer files of a chosen size from short word lists and a fixed random seed,
 * and keeps them for later runs. cachedFolder() returns a finished folder at once; otherwise it
 * has the store create empty tables in a side folder, lets fill() insert the rows, and renames the
 * result into place. The tables must exist before fill() runs. SQLite errors that check() sees,
 * and folders that cannot be made or renamed, are thrown as exceptions, and the next call for that
 * size clears the side folder left behind.
 */
#include "CustomerGenerator.h"

#include "Store.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace CustomerGenerator {

namespace {

// Picked by index, so adding or moving an entry changes the data of every newly generated set. 30
// first and 20 last names make 600 pairs, so larger sets repeat names.
const QStringList firstNames {
    "Ahmet",  "Ayşe", "Mehmet", "Fatma", "Mustafa", "Emine",  "Ali",   "Hatice", "Hüseyin", "Zeynep",
    "İsmail", "Işıl", "Özlem",  "Çağla", "Şükrü",   "Gülşen", "Ümit",  "Ömer",   "İbrahim", "Ayşegül",
    "Yusuf",  "Elif", "Murat",  "Şeyma", "Gökhan",  "Büşra",  "Çetin", "Ilgın",  "Doğan",   "Sevgi",
};
const QStringList lastNames {
    "Yılmaz", "Kaya",  "Demir", "Şahin", "Çelik", "Yıldız", "Öztürk", "Aydın", "Özdemir", "Arslan",
    "Doğan",  "Kılıç", "Aslan", "Çetin", "Kara",  "Koç",    "Kurt",   "Özkan", "Şimşek",  "Işık",
};
const QStringList streets {"Atatürk Cad.", "İnönü Sok.",  "Cumhuriyet Mah.", "Gül Sok.",
                           "Çınar Sok.",   "Bağlar Cad.", "Şehitler Cad.",   "Üniversite Mah."};
const QStringList cities {"İstanbul", "Ankara", "İzmir", "Bursa", "Eskişehir", "Muğla", "Çanakkale", "Şanlıurfa"};
const QStringList words {"bakım",   "değişim", "parça", "ödeme",  "işçilik", "kontrol",    "teslim", "sipariş",
                         "müşteri", "fatura",  "ölçü",  "onarım", "ıslak",   "güncelleme", "çağrı",  "şikâyet"};

// Besides plain success, DONE is what a finished INSERT step returns and ROW is no error either.
void check(int rc, sqlite3* db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// SQLITE_TRANSIENT makes SQLite take its own copy at once. The callers pass temporaries that are
// gone before the statement is stepped, so a borrowed pointer would dangle.
void bindText(sqlite3_stmt* statement, int index, const QByteArray& text)
{
    sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

// A slice of the pool on whole characters: the log is valid UTF-8, as the
// program itself stores it (a slice cut inside a letter is text the move
// onto a server refuses).
QByteArray sliceOf(const QByteArray& pool, int start, int size)
{
    // In UTF-8 the bytes after a letter's first have the form 10xxxxxx. "ş" is C5 9F: a start on
    // 9F moves on to the next letter, and an end on 9F moves past it, taking the letter whole. The
    // size test stops the search at the pool's end.
    const auto inLetter = [&pool](int at) { return at < pool.size() && (uchar(pool[at]) & 0xC0) == 0x80; };
    while (inLetter(start))
        ++start;
    int end = start + size;
    while (inLetter(end))
        ++end;
    return pool.mid(start, end - start);
}

} // namespace

void fill(const QString& veriPath, int rows)
{
    // With the seed fixed, one build makes the same customers every time, and a set of 1000 equals
    // the first 1000 rows of a larger one. An extra draw anywhere shifts all that follow.
    std::mt19937 random(20260101);
    auto pick = [&random](const QStringList& list) { return list[int(random() % list.size())]; };

    // A pool of log text; each customer takes a slice of 1-4 KB.
    QByteArray pool;
    // Entries look like "07.03.2024 bakım parça teslim, ". Days stop at 28, so each date exists in
    // every month.
    while (pool.size() < 256 * 1024)
        pool += QStringLiteral("%1.%2.2024 %3 %4 %5, ")
                    .arg(1 + random() % 28, 2, 10, QChar(u'0'))
                    .arg(1 + random() % 12, 2, 10, QChar(u'0'))
                    .arg(pick(words), pick(words), pick(words))
                    .toUtf8();

    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, not a new empty database.
    check(sqlite3_open_v2(veriPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db);
    check(sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    check(
        sqlite3_prepare_v2(db,
                           "INSERT INTO Veri (Isim, Adres, IsAdres, Tel1, Tel2, DogumGunu, Detay, Ucret, Alinan, Not1)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                           -1, &insert, nullptr),
        db);
    for (int i = 0; i < rows; ++i) {
        const QString name = pick(firstNames) + u' ' + pick(lastNames);
        const QString address =
            QStringLiteral("%1 No:%2 %3").arg(pick(streets)).arg(1 + random() % 200).arg(pick(cities));
        // Runs from "0530 100 1000" to "0559 999 9999", so the parts keep their widths without
        // padding.
        const QString phone =
            QStringLiteral("05%1 %2 %3").arg(30 + random() % 30).arg(100 + random() % 900).arg(1000 + random() % 9000);
        const QString birthday = QStringLiteral("%1.%2.%3")
                                     .arg(1 + random() % 28, 2, 10, QChar(u'0'))
                                     .arg(1 + random() % 12, 2, 10, QChar(u'0'))
                                     .arg(1940 + random() % 65);
        // 1024 to 4095 bytes, before sliceOf() moves the ends onto whole letters.
        const int logSize = 1024 + int(random() % 3072);
        // The start stays below the pool's size less the slice, so the slice fits.
        const int logStart = int(random() % (pool.size() - logSize));
        bindText(insert, 1, name.toUtf8());
        bindText(insert, 2, address.toUtf8());
        // Rows 0, 3, 6 and so on repeat the home address here; the others get an empty text. The
        // second phone does the same for every fourth row.
        bindText(insert, 3, (i % 3 == 0 ? address : QString()).toUtf8());
        bindText(insert, 4, phone.toUtf8());
        bindText(insert, 5, (i % 4 == 0 ? phone : QString()).toUtf8());
        bindText(insert, 6, birthday.toUtf8());
        bindText(insert, 7, sliceOf(pool, logStart, logSize));
        // Whole hundredths: 0.00 to 999.99 here, 0.00 to 499.99 for the next column.
        sqlite3_bind_double(insert, 8, double(random() % 100000) / 100.0);
        sqlite3_bind_double(insert, 9, double(random() % 50000) / 100.0);
        bindText(insert, 10, QByteArray("not"));
        check(sqlite3_step(insert), db);
        // A stepped statement takes no new values until it is reset. Reset keeps the old ones, so
        // every row binds all ten columns.
        sqlite3_reset(insert);
    }
    // SQLite does not close a connection that still has an open statement, so this comes before
    // the close.
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

QString cachedFolder(const QString& root, int rows)
{
    const QString folder = QDir(root).filePath(QString::number(rows));
    // The rename comes last, so the file's presence under the final name means a complete set.
    // Sets made before a change to the generator are still returned until their folder is deleted.
    if (QFile::exists(QDir(folder).filePath(customer::Store::VeriFile)))
        return folder;
    const QString building = folder + QStringLiteral(".building");
    QDir(building).removeRecursively();
    if (!QDir().mkpath(building))
        throw std::runtime_error("cannot create " + building.toStdString());
    QElapsedTimer timer;
    timer.start();
    customer::Store::createTables(building);
    fill(QDir(building).filePath(customer::Store::VeriFile), rows);
    // Both names share one parent folder, so this is a plain rename, with no copying.
    if (!QDir().rename(building, folder))
        throw std::runtime_error("cannot rename " + building.toStdString());
    QTextStream(stdout) << QStringLiteral("generated %1 customers in %2 s into %3")
                               .arg(rows)
                               .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                               .arg(folder)
                        << Qt::endl;
    return folder;
}

} // namespace CustomerGenerator
