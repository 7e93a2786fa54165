#pragma once

#include "Table.h"
#include "TableSource.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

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

// A card table made afresh through the table layer's own wrappers, in a
// SQLite file of a fresh folder or in a schema of its own on the test server
// (the one tests/with-server.sh starts), and opened while the fixture lives.
// Suites that describe the table's behaviour run once on each engine:
// `addEngines()` in initTestCase_data() names them, and `useEngineOfRow()` in
// init() makes the fixtures of each test use the engine of its global row
// (without it, a file).
class TableFixture {
public:
    inline static const QString CardTable = QStringLiteral("Kart");
    inline static const QString SettingTable = QStringLiteral("Ayar");

    static void addEngines();
    static void useEngineOfRow();

    // One card per name, each with Tutar 1234,5, Sayi 2000 and Dogum 15.04.1975.
    explicit TableFixture(const QStringList& names = {});
    ~TableFixture();

    data::Table& table() const;
    // The card table opened on a connection of its own: table() is one,
    // another is a second counter beside it.
    std::unique_ptr<data::Table> openCardTable() const;
    // The same, not opened yet.
    std::unique_ptr<data::Table> cardTable() const;
    const data::TableSource& source() const { return m_source; }
    QString cardPath() const; // the SQLite engine's file

    // What another program sees and does: the names in the card table in id
    // order, a statement run on it, and rows of (Id, Isim, Dogum) written to
    // it, each through a connection of its own. Names are unquoted, so that
    // they read the same on both engines.
    QStringList storedNames() const;
    // The names a table's list shows now, in order.
    static QStringList visibleNames(const data::Table& table);
    void runElsewhere(const QString& sql) const;
    void insertElsewhere(const QList<QVariantList>& idNameDogum) const;

    // A settings table beside the card table, holding one row (Oran 0, Acik
    // true), and the settings table opened on it.
    std::unique_ptr<data::Table> openSettings() const;

private:
    static void write(const data::TableSource& source, const QString& sql, const QList<QVariantList>& rows,
                      const QString& create = {});

    QTemporaryDir m_dir;
    QString m_schema; // on the server: the fixture's own schema
    data::TableSource m_source;
    std::unique_ptr<data::Table> m_table;
};
