#pragma once

#include "Table.h"
#include "TableSource.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace data {
class PgConnection;
}

namespace customer {

// Column names of the customer table Veri (Veri.db), in stored order; Kalan
// is calculated (Ucret - Alinan) and not stored.
namespace VeriColumn {
inline const QString Id = QStringLiteral("Id");
inline const QString Isim = QStringLiteral("Isim");
inline const QString Adres = QStringLiteral("Adres");
inline const QString IsAdres = QStringLiteral("IsAdres");
inline const QString Tel1 = QStringLiteral("Tel1");
inline const QString Tel2 = QStringLiteral("Tel2");
inline const QString DogumGunu = QStringLiteral("DogumGunu");
inline const QString IslemTarihi = QStringLiteral("IslemTarihi");
inline const QString Detay = QStringLiteral("Detay");
inline const QString Ucret = QStringLiteral("Ucret");
inline const QString Alinan = QStringLiteral("Alinan");
inline const QString Not1 = QStringLiteral("Not1");
inline const QString Not2 = QStringLiteral("Not2");
inline const QString Not3 = QStringLiteral("Not3");
inline const QString Not4 = QStringLiteral("Not4");
inline const QString Not5 = QStringLiteral("Not5");
inline const QString Resim = QStringLiteral("Resim");
inline const QString Bag1 = QStringLiteral("Bag1");
inline const QString Kalan = QStringLiteral("Kalan");
} // namespace VeriColumn

// Column names of the reminder settings table Ayar (Ayar.db), in stored order.
namespace AyarColumn {
inline const QString Gun = QStringLiteral("Gun");
inline const QString Konu = QStringLiteral("Konu");
inline const QString Uyari = QStringLiteral("Uyari");
inline const QString Aktif = QStringLiteral("Aktif");
inline const QString Tarih = QStringLiteral("Tarih");
} // namespace AyarColumn

// The two tables of BriloPro: their files, their columns, and how they come
// to exist. Every failure throws data::DatabaseError with a message for the user.
namespace Store {

inline const QString VeriFile = QStringLiteral("Veri.db");
inline const QString AyarFile = QStringLiteral("Ayar.db");
inline const QString VeriTable = QStringLiteral("Veri");
inline const QString AyarTable = QStringLiteral("Ayar");

// Both table files and every file SQLite may keep beside one (its log, its
// shared memory, its rollback journal): the names nothing else may write.
QStringList tableFileNames();

// The engine's words on a table it could not read, with the likely cause
// put first in Turkish when the table's folder cannot be written: a table
// kept with a write-ahead log needs its shared-memory file beside it even
// to be read.
QString readFailure(const QString& tablePath, const QString& engineWords);

QList<data::FieldDef> veriFields(); // Id, Isim ... Bag1, then the calculated Kalan
QList<data::FieldDef> ayarFields(); // Gun, Konu, Uyari, Aktif, Tarih

// Kalan = Ucret - Alinan, empty amounts read as 0.
void Table1CalcFields(data::Table& table);

// Where a data folder's two tables are kept.
struct Sources {
    data::TableSource veri;
    data::TableSource ayar;
};
// `folder`'s Veri.db and Ayar.db, or both on the server when the folder
// holds Baglanti.ini (ServerChoice; the file is read once), logging in with
// `password` when the server asked for one. `folder` empty means the working
// directory.
Sources sourcesIn(const QString& folder, const QString& password = {});

// Table1: Veri, the name filter on Isim, Kalan calculated. Table2: Ayar.
// Both closed.
data::Table* createTable1(QObject* parent, const data::TableSource& source);
data::Table* createTable2(QObject* parent, const data::TableSource& source);
// The same for the tables of `folder`.
data::Table* createTable1(QObject* parent, const QString& folder = {});
data::Table* createTable2(QObject* parent, const QString& folder = {});

// Opens both, Table1 first; if Table2 fails, Table1 is closed again and the
// error thrown. Never creates or changes a file that is not fit to open.
void openTables(data::Table& table1, data::Table& table2);

// The setup step: creates an empty Veri.db and an Ayar.db with one row
// (Gun 0, Aktif true) in `folder`. Refuses, touching nothing, when either
// file already exists; a half-made pair is removed again on failure.
void createTables(const QString& folder);

// The setup step on a server: creates the tables veri and ayar at `address`
// in one transaction, with the settings row (as above) or, given `fill`,
// with what it writes on the same connection in the same transaction; then
// Baglanti.ini naming the server in `folder`. Refuses, changing nothing, when
// either table or the file exists, or when `fill` throws. `password`: the
// one the user gave when the server asked (data::PasswordNeeded) for it.
void createServerTables(const QString& address, const QString& folder,
                        const std::function<void(data::PgConnection&)>& fill = {}, const QString& password = {});

} // namespace Store
} // namespace customer
