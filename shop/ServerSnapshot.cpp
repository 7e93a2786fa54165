#include "ServerSnapshot.h"

#include "PgConnection.h"
#include "PgCopyReader.h"
#include "PgTable.h"
#include "ServerColumns.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>

namespace customer::ServerSnapshot {

using data::FieldDef;

namespace {

QString insertStatement(const QString& table, const QList<FieldDef>& columns)
{
    QStringList parameters;
    for (int c = 1; c <= columns.size(); ++c)
        parameters << QStringLiteral("?%1").arg(c);
    return QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
        .arg(table, ServerColumns::quotedList(ServerColumns::fileNames(columns)), parameters.join(u','));
}

// Every row of `table` on the server into its file, which holds only what
// the set-up wrote: a table without ids (the settings) has its set-up row
// replaced by the server's.
bool copyTable(data::PgConnection& server, const QString& path, const QString& table, const QList<FieldDef>& fields,
               std::stop_token stop)
{
    const QList<FieldDef> columns = ServerColumns::stored(fields);
    data::SqliteConnection file(path, data::SqliteConnection::Mode::ReadWrite);
    bool complete = true;
    file.inTransaction([&] {
        if (columns.first().kind != data::FieldKind::AutoInc)
            data::SqliteStatement::exec(file.handle(), QStringLiteral("DELETE FROM \"%1\"").arg(table));
        data::SqliteStatement insert(file.handle(), insertStatement(table, columns));
        data::PgCopyReader rows(server, ServerColumns::copyOut(table, fields));
        while (rows.step()) {
            if (stop.stop_requested()) {
                server.cancelRunning(); // the rest of the rows are not waited for
                complete = false;
                return;
            }
            for (int c = 0; c < columns.size(); ++c)
                insert.bind(c + 1, rows.value(c, columns[c].kind), columns[c].kind);
            insert.run();
            insert.reset();
        }
    });
    return complete;
}

} // namespace

qint64 estimatedSize(const QString& address, const QString& password)
{
    data::PgConnection server(address, password);
    data::PgParams names;
    names.add(data::PgTable::serverName(Store::VeriTable), data::FieldKind::String);
    names.add(data::PgTable::serverName(Store::AyarTable), data::FieldKind::String);
    data::PgResult size = server.exec(
        QStringLiteral("SELECT pg_total_relation_size(to_regclass($1)) + pg_total_relation_size(to_regclass($2))"),
        names);
    return size.step() && !size.isNull(0) ? size.id(0) : 0;
}

bool write(const QString& address, const QString& password, const QString& into, std::stop_token stop)
{
    Store::createTables(into);
    data::PgConnection server(address, password);
    bool complete = false;
    server.inTransaction([&] {
        // Both tables as they were at one moment, however long the read takes:
        // it runs beside the counter, so the counter's time limit is lifted.
        server.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY;"
                                   " SET LOCAL statement_timeout TO 0"));
        const QDir folder(into);
        complete = copyTable(server, folder.filePath(Store::VeriFile), Store::VeriTable, Store::veriFields(), stop)
                   && copyTable(server, folder.filePath(Store::AyarFile), Store::AyarTable, Store::ayarFields(), stop);
    });
    return complete;
}

} // namespace customer::ServerSnapshot
