/*
 * Describes the two tables once, as field lists, and builds from those lists the SQLite files, the
 * server's tables and the table objects the program works with. A folder is first turned into two
 * sources, either a pair of files or one server for both; table objects are made closed on those
 * sources and then opened as a pair. The set-up functions refuse when anything of the pair is
 * already there, and undo their own work when a step fails. Errors from the engine are reworded
 * here with the file or server they concern.
 */
#include "Store.h"

#include "DatabaseError.h"
#include "Messages.h"
#include "PgAddress.h"
#include "PgConnection.h"
#include "PgTable.h"
#include "ServerChoice.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace customer::Store {

using data::DatabaseError;
using data::FieldDef;
using data::FieldKind;

namespace {

QString pathIn(const QString& folder, const QString& file)
{
    return folder.isEmpty() ? file : QDir(folder).filePath(file);
}

QString sqlType(FieldKind kind)
{
    // The text kinds share the return after the switch. Calculated is named too, though
    // createStatement asks only for the types of stored fields.
    switch (kind) {
    case FieldKind::AutoInc: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldKind::Currency:
    case FieldKind::Float: return QStringLiteral("REAL");
    case FieldKind::Boolean: return QStringLiteral("INTEGER");
    case FieldKind::Blob: return QStringLiteral("BLOB");
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Date:
    case FieldKind::Calculated: break;
    }
    return QStringLiteral("TEXT");
}

// For ayarFields() this gives CREATE TABLE "Ayar" ("Gun" REAL, "Konu" TEXT, "Uyari" TEXT, "Aktif"
// INTEGER, "Tarih" TEXT). The lengths in the field list do not reach the SQL: a String of 100 is
// plain TEXT.
QString createStatement(const QString& table, const QList<FieldDef>& fields)
{
    QStringList columns;
    for (const FieldDef& f : fields)
        if (f.isStored())
            columns << QStringLiteral("\"%1\" %2").arg(f.name, sqlType(f.kind));
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(table, columns.join(QStringLiteral(", ")));
}

// Creates the file with the statements run in one transaction, so that a
// failure leaves no half-made table in it.
void createFile(const QString& path, const QStringList& statements)
{
    // Opened outside the try, so an error from opening goes to the caller as it is; only a failing
    // statement is reworded with the path.
    data::SqliteConnection file(path, data::SqliteConnection::Mode::CreateNew);
    try {
        file.inTransaction([&] {
            for (const QString& statement : statements)
                data::SqliteStatement::exec(file.handle(), statement);
        });
    } catch (const DatabaseError& e) {
        throw DatabaseError(support::Messages::cannotCreateFile(path, e.message()));
    }
}

// A file's first row is its settings, as ever; on a server a second row
// would be copied and kept unseen, and nothing tells which one is meant.
void requireOneSettingsRow(data::Table& settings)
{
    // Counts records, so the table must be open already. A file with several rows passes.
    if (settings.source().onServer() && settings.recordCount() > 1)
        throw DatabaseError(QStringLiteral("Sunucudaki “%1” tablosunda %2 satır var; hatırlatma ayarları tek satırdır."
                                           " Hangisinin geçerli olduğuna karar verip fazlasını sunucuda silin.")
                                .arg(data::PgTable::serverName(AyarTable))
                                .arg(settings.recordCount()));
}

} // namespace

QStringList tableFileNames()
{
    // Eight names: for Veri.db they are Veri.db itself, Veri.db-wal, Veri.db-shm and
    // Veri.db-journal.
    QStringList names;
    for (const QString& table : {VeriFile, AyarFile})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            names << table + QLatin1String(suffix);
    return names;
}

QString readFailure(const QString& tablePath, const QString& engineWords)
{
    const QString folder = QFileInfo(tablePath).absolutePath();
    if (QFileInfo(folder).isWritable())
        return engineWords;
    return QStringLiteral("'%1' klasörüne yazılamıyor; tablo, okunmak için bile yanında bir ortak bellek dosyası "
                          "(-shm) ister (%2)")
        .arg(QDir::toNativeSeparators(folder), engineWords);
}

// The order here is the column order of the tables created. Id has to stay the first stored field:
// ServerSnapshot looks at the first column's kind to tell whether a table has ids, and clears the
// set-up row of one that has none.
QList<FieldDef> veriFields()
{
    using namespace VeriColumn;
    return {
        {Id, FieldKind::AutoInc},           {Isim, FieldKind::String, 50},  {Adres, FieldKind::Memo},
        {IsAdres, FieldKind::Memo},         {Tel1, FieldKind::String, 50},  {Tel2, FieldKind::String, 50},
        {DogumGunu, FieldKind::String, 10}, {IslemTarihi, FieldKind::Date}, {Detay, FieldKind::Memo},
        {Ucret, FieldKind::Currency},       {Alinan, FieldKind::Currency},  {Not1, FieldKind::String, 255},
        {Not2, FieldKind::String, 255},     {Not3, FieldKind::String, 255}, {Not4, FieldKind::String, 255},
        {Not5, FieldKind::String, 255},     {Resim, FieldKind::Blob},       {Bag1, FieldKind::String, 10},
        {Kalan, FieldKind::Calculated},
    };
}

// No AutoInc field: the table is meant to hold a single row, so nothing numbers it.
QList<FieldDef> ayarFields()
{
    using namespace AyarColumn;
    return {
        {Gun, FieldKind::Float},     {Konu, FieldKind::String, 100}, {Uyari, FieldKind::String, 255},
        {Aktif, FieldKind::Boolean}, {Tarih, FieldKind::Date},
    };
}

// Handed to Table1 as its callback by createTable1. Ucret 150 and Alinan 100 give Kalan 50; Alinan
// 180 gives -30, as nothing stops at zero.
void Table1CalcFields(data::Table& table)
{
    table.setAsFloat(VeriColumn::Kalan, table.asFloat(VeriColumn::Ucret) - table.asFloat(VeriColumn::Alinan));
}

Sources sourcesIn(const QString& folder, const QString& password)
{
    // One lookup decides for both tables, so they cannot end up in different places. The password
    // matters only for a server.
    if (const std::optional<QString> address = ServerChoice::serverAddress(folder)) {
        const data::TableSource server = data::TableSource::server(*address, password);
        return {server, server};
    }
    return {data::TableSource::file(pathIn(folder, VeriFile)), data::TableSource::file(pathIn(folder, AyarFile))};
}

data::Table* createTable1(QObject* parent, const data::TableSource& source)
{
    auto* table = new data::Table(source, VeriTable, veriFields(), VeriColumn::Isim, parent);
    table->setObjectName(QStringLiteral("Table1"));
    table->setCalcFields(&Table1CalcFields);
    return table;
}

data::Table* createTable2(QObject* parent, const data::TableSource& source)
{
    auto* table = new data::Table(source, AyarTable, ayarFields(), {}, parent);
    table->setObjectName(QStringLiteral("Table2"));
    return table;
}

// Looks the folder up without a password, and again for each table made this way. A caller that
// has a password, or wants a single lookup, takes sourcesIn() and passes its parts to the
// overloads above.
data::Table* createTable1(QObject* parent, const QString& folder)
{
    return createTable1(parent, sourcesIn(folder).veri);
}

data::Table* createTable2(QObject* parent, const QString& folder)
{
    return createTable2(parent, sourcesIn(folder).ayar);
}

void openTables(data::Table& table1, data::Table& table2)
{
    table1.open();
    try {
        table2.open();
        // Needs Table2 open, and stands inside the try so that a refusal closes Table1 as well.
        requireOneSettingsRow(table2);
    } catch (...) {
        table1.close();
        throw;
    }
}

void createTables(const QString& folder)
{
    const QString veri = pathIn(folder, VeriFile);
    const QString ayar = pathIn(folder, AyarFile);
    // Both paths are checked before either is created. The clean-up below removes both files, so a
    // file that was there before must never get that far.
    for (const QString& path : {veri, ayar})
        if (QFile::exists(path))
            throw DatabaseError(support::Messages::alreadyExists(path));
    try {
        // A narrow covering index in Id order: loading the name list and
        // walking the birthdays read it instead of every wide customer row.
        createFile(veri, {createStatement(VeriTable, veriFields()),
                          QStringLiteral("CREATE INDEX \"VeriListe\" ON \"%1\" (\"%2\", \"%3\", \"%4\")")
                              .arg(VeriTable, VeriColumn::Id, VeriColumn::Isim, VeriColumn::DogumGunu)});
        // Gun 0 and Aktif 1, SQLite's integer for true; the columns not named stay NULL.
        createFile(ayar, {createStatement(AyarTable, ayarFields()),
                          QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"%3\") VALUES (0, 1)")
                              .arg(AyarTable, AyarColumn::Gun, AyarColumn::Aktif)});
    } catch (...) {
        // Removing a file that was not created merely returns false, so the same two lines serve
        // whichever step failed.
        QFile::remove(veri);
        QFile::remove(ayar);
        throw;
    }
}

void createServerTables(const QString& address, const QString& folder,
                        const std::function<void(data::PgConnection&)>& fill, const QString& password)
{
    if (QFile::exists(pathIn(folder, ServerChoice::FileName)))
        throw DatabaseError(support::Messages::alreadyExists(pathIn(folder, ServerChoice::FileName)));
    try {
        data::PgConnection server(address, password);
        server.inTransaction([&] {
            for (const QString& table : {VeriTable, AyarTable}) {
                data::PgParams name;
                name.add(data::PgTable::serverName(table), FieldKind::String);
                // to_regclass gives NULL for a name that does not exist, where a plain query on
                // the table would raise an error and spoil the transaction.
                data::PgResult found = server.exec(QStringLiteral("SELECT to_regclass($1)"), name);
                if (found.step() && !found.isNull(0))
                    throw DatabaseError(support::Messages::tableAlreadyExists(data::PgTable::serverName(table)));
            }
            server.exec(data::PgTable::createStatement(VeriTable, veriFields()));
            server.exec(data::PgTable::createStatement(AyarTable, ayarFields()));
            // Returns from the lambda only, leaving out the default settings row: `fill` has to
            // write that row itself. The transaction then ends as usual.
            if (fill)
                return fill(server);
            server.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (0, true)")
                            .arg(data::PgTable::serverName(AyarTable), data::PgTable::serverName(AyarColumn::Gun),
                                 data::PgTable::serverName(AyarColumn::Aktif)));
        });
    } catch (const data::PasswordNeeded&) {
        // Handlers are tried in order, so this one stands before the general one. Rewording the
        // error would lose its type, which TerminalPassword::withPassword catches to ask for the
        // password.
        throw; // the program asks for the password and tries again
    } catch (const DatabaseError& e) {
        throw DatabaseError(support::Messages::cannotSetUp(data::PgAddress::displayName(address), e.message()));
    }
    // Written last, after the transaction has ended, so a failed set-up does not leave the folder
    // pointing at a server without its tables.
    ServerChoice::write(folder, address);
}

} // namespace customer::Store
