/*
 * Builds a throwaway card table on SQLite or PostgreSQL and offers further connections that change
 * or read it behind the open table's back. The engine is chosen when a fixture is built and then
 * kept in its table source, which later reads and writes follow. The constructor creates and fills
 * the table before opening it, and the destructor closes it before the schema goes. Tables handed
 * out live in the fixture's folder or schema, so they must not outlive it.
 */
#include "TableFixture.h"

#include "PgConnection.h"
#include "PgTable.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using data::FieldKind;

// Read only while a fixture is being built: a later change leaves existing fixtures on their
// engine.
bool onServer = false;

QString freshSchema()
{
    // The process id keeps test programs running at once apart, the counter the fixtures within
    // one: process 4711 makes fixture_4711_1, then fixture_4711_2.
    static int made = 0;
    return QStringLiteral("fixture_%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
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

QList<data::FieldDef> settingFields()
{
    return {{SettingColumn::Oran, FieldKind::Float}, {SettingColumn::Acik, FieldKind::Boolean}};
}

// The same tables as the setup program makes them in a file.
QString sqliteCreate(const QString& table)
{
    if (table == TableFixture::SettingTable)
        return QStringLiteral("CREATE TABLE \"%1\" (Oran REAL, Acik INTEGER)").arg(table);
    // "Not" is quoted because it is an SQL keyword. Fark has no column here, being calculated.
    return QStringLiteral("CREATE TABLE \"%1\" (Id INTEGER PRIMARY KEY AUTOINCREMENT, Isim TEXT, Tutar REAL,"
                          " Sayi REAL, Aktif INTEGER, Dogum TEXT, Tarih TEXT, \"Not\" TEXT)")
        .arg(table);
}

QString createStatement(const data::TableSource& source, const QString& table, const QList<data::FieldDef>& fields)
{
    // Only the server's statement follows `fields`; a column added to the field lists must be
    // added by hand to the SQLite text too.
    return source.onServer() ? data::PgTable::createStatement(table, fields) : sqliteCreate(table);
}

QString serverAddress(const QString& schema)
{
    // With the search path set on connecting, unqualified names such as Kart are found in this
    // fixture's schema.
    return QStringLiteral("options='-csearch_path=%1'").arg(schema);
}

} // namespace

void TableFixture::addEngines()
{
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

void TableFixture::useEngineOfRow()
{
    QFETCH_GLOBAL(bool, server);
    onServer = server;
}

// m_source is built from m_dir and m_schema, so both must stay declared before it in the class.
TableFixture::TableFixture(const QStringList& names)
    : m_schema(onServer ? freshSchema() : QString())
    , m_source(m_schema.isEmpty() ? data::TableSource::file(m_dir.filePath(QStringLiteral("kart.db")))
                                  : data::TableSource::server(serverAddress(m_schema)))
{
    if (m_source.onServer())
        data::PgConnection(QString()).exec(QStringLiteral("CREATE SCHEMA %1").arg(m_schema));
    QList<QVariantList> rows;
    for (const QString& name : names)
        rows.append({name});
    // With no names there are no rows: the table is created and stays empty.
    write(m_source,
          QStringLiteral("INSERT INTO Kart (Isim, Tutar, Sayi, Dogum) VALUES ($1, 1234.5, 2000, '15.04.1975')"), rows,
          createStatement(m_source, CardTable, cardFields()));
    m_table = openCardTable();
}

std::unique_ptr<data::Table> TableFixture::openCardTable() const
{
    std::unique_ptr<data::Table> table = cardTable();
    table->open();
    return table;
}

std::unique_ptr<data::Table> TableFixture::cardTable() const
{
    auto table = std::make_unique<data::Table>(m_source, CardTable, cardFields(), CardColumn::Isim);
    // A card as the constructor writes it gets Fark = 1234.5 - 2000 = -765.5.
    table->setCalcFields([](data::Table& t) {
        t.setAsFloat(CardColumn::Fark, t.asFloat(CardColumn::Tutar) - t.asFloat(CardColumn::Sayi));
    });
    return table;
}

TableFixture::~TableFixture()
{
    // The table goes first: DROP SCHEMA would wait for any lock its connection still held.
    m_table.reset();
    if (m_source.onServer())
        data::PgConnection(QString()).exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(m_schema));
}

// Runs `sql` once for each row of parameters (every value bound as text, an
// invalid one as NULL), after `create` when given, in one transaction on a
// connection of its own.
void TableFixture::write(const data::TableSource& source, const QString& sql, const QList<QVariantList>& rows,
                         const QString& create)
{
    if (source.onServer()) {
        data::PgConnection server(source.location());
        server.inTransaction([&] {
            if (!create.isEmpty())
                server.exec(create);
            for (const QVariantList& row : rows) {
                data::PgParams params;
                for (const QVariant& value : row)
                    params.add(value, FieldKind::String);
                server.exec(sql, params);
            }
        });
        return;
    }
    const bool exists = QFile::exists(source.location());
    data::SqliteConnection file(source.location(), exists ? data::SqliteConnection::Mode::ReadWrite
                                                          : data::SqliteConnection::Mode::CreateNew);
    file.inTransaction([&] {
        if (!create.isEmpty())
            data::SqliteStatement::exec(file.handle(), create);
        // Prepared only after `create` has run, since SQLite cannot prepare an INSERT into a table
        // that does not exist.
        data::SqliteStatement statement(file.handle(), sql);
        for (const QVariantList& row : rows) {
            // SQLite counts parameters from 1 and numbers $1, $2, $3 by first appearance, so `sql`
            // must first mention them in ascending order.
            for (int i = 0; i < row.size(); ++i)
                statement.bind(i + 1, row[i], FieldKind::String);
            statement.run();
            // SQLite refuses new bindings on a statement that has run until it is reset.
            statement.reset();
        }
    });
}

data::Table& TableFixture::table() const
{
    return *m_table;
}

QString TableFixture::cardPath() const
{
    // On the server this is the connection address, not a path.
    return m_source.location();
}

QStringList TableFixture::visibleNames(const data::Table& table)
{
    QStringList names;
    for (int row = 0; row < table.viewRowCount(); ++row)
        names << table.viewFilterFieldText(row);
    return names;
}

QStringList TableFixture::storedNames() const
{
    const QString sql = QStringLiteral("SELECT Isim FROM Kart ORDER BY Id");
    QStringList names;
    const auto collect = [&](data::RowReader& rows) {
        while (rows.step())
            names << rows.value(0, FieldKind::String).toString();
    };
    if (m_source.onServer()) {
        data::PgConnection server(m_source.location());
        data::PgResult rows = server.exec(sql);
        collect(rows);
    } else {
        data::SqliteConnection file(m_source.location(), data::SqliteConnection::Mode::ReadOnly);
        data::SqliteStatement rows(file.handle(), sql);
        collect(rows);
    }
    return names;
}

void TableFixture::runElsewhere(const QString& sql) const
{
    // One row without values runs the statement once; an empty list of rows would not run it at
    // all.
    write(m_source, sql, {{}});
}

void TableFixture::insertElsewhere(const QList<QVariantList>& idNameDogum) const
{
    write(m_source, QStringLiteral("INSERT INTO Kart (Id, Isim, Dogum) VALUES ($1, $2, $3)"), idNameDogum);
}

std::unique_ptr<data::Table> TableFixture::openSettings() const
{
    // On the server the settings share the card table's schema; with SQLite they get a file of
    // their own. Call this once per fixture: SQLite would refuse to create Ayar a second time.
    const data::TableSource source =
        m_source.onServer() ? m_source : data::TableSource::file(m_dir.filePath(QStringLiteral("ayar.db")));
    write(source, QStringLiteral("INSERT INTO Ayar (Oran, Acik) VALUES (0, $1)"), {{QStringLiteral("1")}},
          createStatement(source, SettingTable, settingFields()));
    auto settings = std::make_unique<data::Table>(source, SettingTable, settingFields());
    settings->open();
    return settings;
}
