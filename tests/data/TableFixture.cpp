#include "TableFixture.h"

#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <functional>

namespace {

using data::FieldKind;
using data::SqliteStatement;

// Creates the file and runs `fill` in one transaction, as the setup program does.
void createFile(const QString& path, const QString& createTable, const std::function<void(sqlite3*)>& fill)
{
    data::SqliteConnection file(path, data::SqliteConnection::Mode::CreateNew);
    file.inTransaction([&] {
        SqliteStatement::exec(file.handle(), createTable);
        fill(file.handle());
    });
}

QList<data::FieldDef> cardFields()
{
    using namespace CardColumn;
    return {
        {Id, FieldKind::AutoInc}, {Isim, FieldKind::String, 10}, {Tutar, FieldKind::Currency},
        {Sayi, FieldKind::Float}, {Aktif, FieldKind::Boolean},   {Dogum, FieldKind::String, 10},
        {Tarih, FieldKind::Date}, {Not, FieldKind::Memo},        {Fark, FieldKind::Calculated},
    };
}

} // namespace

TableFixture::TableFixture(const QStringList& names)
{
    createFile(cardPath(),
               QStringLiteral("CREATE TABLE \"%1\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Isim TEXT, Tutar REAL,"
                              " Sayi REAL, Aktif INTEGER, Dogum TEXT, Tarih TEXT, \"Not\" TEXT)")
                   .arg(CardTable),
               [&](sqlite3* db) {
                   SqliteStatement insert(db, QStringLiteral("INSERT INTO \"%1\" (Isim, Tutar, Sayi, Dogum)"
                                                             " VALUES (?, 1234.5, 2000, '15.04.1975')")
                                                  .arg(CardTable));
                   for (const QString& name : names) {
                       insert.bind(1, name, FieldKind::String);
                       insert.run();
                       insert.reset();
                   }
               });
    m_table = std::make_unique<data::Table>(cardPath(), CardTable, cardFields(), CardColumn::Isim);
    m_table->setCalcFields([](data::Table& t) {
        t.setAsFloat(CardColumn::Fark, t.asFloat(CardColumn::Tutar) - t.asFloat(CardColumn::Sayi));
    });
    m_table->open();
}

data::Table& TableFixture::table() const
{
    return *m_table;
}

QString TableFixture::cardPath() const
{
    return m_dir.filePath(QStringLiteral("kart.db"));
}

QStringList TableFixture::storedNames() const
{
    data::SqliteConnection file(cardPath(), data::SqliteConnection::Mode::ReadOnly);
    data::SqliteStatement select(file.handle(), QStringLiteral("SELECT Isim FROM Kart ORDER BY Id"));
    QStringList names;
    while (select.step())
        names << QString::fromUtf8(select.text(0));
    return names;
}

void TableFixture::runElsewhere(const QString& sql) const
{
    data::SqliteConnection file(cardPath(), data::SqliteConnection::Mode::ReadWrite);
    data::SqliteStatement::exec(file.handle(), sql);
}

std::unique_ptr<data::Table> TableFixture::openSettings() const
{
    const QString path = m_dir.filePath(QStringLiteral("ayar.db"));
    createFile(path, QStringLiteral("CREATE TABLE \"%1\" (Oran REAL, Acik INTEGER)").arg(SettingTable),
               [](sqlite3* db) {
                   SqliteStatement::exec(db, QStringLiteral("INSERT INTO \"%1\" VALUES (0, 1)").arg(SettingTable));
               });
    auto settings = std::make_unique<data::Table>(
        path, SettingTable,
        QList<data::FieldDef> {{SettingColumn::Oran, FieldKind::Float}, {SettingColumn::Acik, FieldKind::Boolean}});
    settings->open();
    return settings;
}
