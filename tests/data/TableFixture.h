#pragma once

#include "Table.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Column names of the card table, in stored order: an id, a name of 10
// characters (the filter column), two amounts, a flag, a birthday kept as
// text of 10 characters, a date, a memo, and the calculated Fark = Tutar - Sayi.
namespace CardColumn {
inline const QString Id = QStringLiteral("Id");
inline const QString Isim = QStringLiteral("Isim");
inline const QString Tutar = QStringLiteral("Tutar");
inline const QString Sayi = QStringLiteral("Sayi");
inline const QString Aktif = QStringLiteral("Aktif");
inline const QString Dogum = QStringLiteral("Dogum");
inline const QString Tarih = QStringLiteral("Tarih");
inline const QString Not = QStringLiteral("Not");
inline const QString Fark = QStringLiteral("Fark");
} // namespace CardColumn

// Column names of the settings table: a number and a flag.
namespace SettingColumn {
inline const QString Oran = QStringLiteral("Oran");
inline const QString Acik = QStringLiteral("Acik");
} // namespace SettingColumn

// A fresh folder holding a card file, made through the table layer's own
// SQLite wrapper, and the card table opened on it while the fixture lives.
class TableFixture {
public:
    inline static const QString CardTable = QStringLiteral("Kart");
    inline static const QString SettingTable = QStringLiteral("Ayar");

    // One card per name, each with Tutar 1234,5, Sayi 2000 and Dogum 15.04.1975.
    explicit TableFixture(const QStringList& names = {});

    data::Table& table() const;
    QString cardPath() const;

    // What another program sees and does: the names in the card file in id
    // order, and one statement run on it, each through a connection of its own.
    QStringList storedNames() const;
    void runElsewhere(const QString& sql) const;

    // A settings file beside the card file, holding one row (Oran 0, Acik
    // true), and the settings table opened on it.
    std::unique_ptr<data::Table> openSettings() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<data::Table> m_table;
};
