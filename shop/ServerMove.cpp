#include "ServerMove.h"

#include "PgConnection.h"
#include "PgCopyReader.h"
#include "PgTable.h"
#include "PgValues.h"
#include "ServerColumns.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QCryptographicHash>
#include <QDir>

#include <memory>
#include <vector>

namespace customer {

using data::FieldDef;
using data::FieldKind;

namespace {

// Every row's values in order, each column into its own checksum: a NULL
// and each value's canonical form (PgValues::toWire), length first, so that
// no two columns of different values hash alike.
ServerMove::Tally tallyOf(data::RowReader& rows, const QList<FieldDef>& fields)
{
    std::vector<std::unique_ptr<QCryptographicHash>> hashes;
    for (qsizetype c = 0; c < fields.size(); ++c)
        hashes.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256));
    ServerMove::Tally tally;
    while (rows.step()) {
        ++tally.rows;
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant value = rows.value(c, fields[c].kind);
            const QByteArray bytes = value.isValid() ? data::PgValues::toWire(value, fields[c].kind) : QByteArray();
            const QByteArray head = value.isValid() ? QByteArray::number(bytes.size()) + ':' : QByteArray("N");
            hashes[size_t(c)]->addData(head);
            hashes[size_t(c)]->addData(bytes);
        }
    }
    for (const auto& hash : hashes)
        tally.checksums << hash->result().toHex();
    return tally;
}

ServerMove::Comparison moveTable(data::PgConnection& server, const QString& path, const QString& table,
                                 const QList<FieldDef>& allFields)
{
    const QList<FieldDef> fields = ServerColumns::stored(allFields);
    const QStringList fileColumns = ServerColumns::fileNames(allFields);
    const bool hasId = fields.first().kind == FieldKind::AutoInc;
    const QString order = hasId ? u'"' + fields.first().name + u'"' : QStringLiteral("rowid");
    const QString select =
        QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %3").arg(ServerColumns::quotedList(fileColumns), table, order);

    data::SqliteConnection file(path, data::SqliteConnection::Mode::ReadOnly);
    data::SqliteConnection::checkColumns(file.handle(), table, allFields);
    QStringList parameters;
    for (int c = 1; c <= fields.size(); ++c)
        parameters << QStringLiteral("$%1").arg(c);
    const QString serverTable = data::PgTable::serverName(table);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(serverTable, ServerColumns::quotedList(ServerColumns::serverNames(allFields)), parameters.join(u','));
    {
        data::SqliteStatement rows(file.handle(), select);
        while (rows.step()) {
            data::PgParams values;
            for (int c = 0; c < fields.size(); ++c)
                values.add(rows.value(c, fields[c].kind), fields[c].kind);
            server.exec(insert, values);
        }
    }
    const QString key = ServerColumns::serverKey(allFields);
    server.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) + 1, false)"
                               " FROM %1")
                    .arg(serverTable, key));

    ServerMove::Comparison comparison {table, fileColumns, {}, {}};
    data::SqliteStatement fileRows(file.handle(), select);
    comparison.file = tallyOf(fileRows, fields);
    data::PgCopyReader serverRows(server, ServerColumns::copyOut(table, allFields));
    comparison.server = tallyOf(serverRows, fields);
    return comparison;
}

} // namespace

QList<ServerMove::Comparison> ServerMove::run(data::PgConnection& server, const QString& folder)
{
    return {moveTable(server, QDir(folder).filePath(Store::VeriFile), Store::VeriTable, Store::veriFields()),
            moveTable(server, QDir(folder).filePath(Store::AyarFile), Store::AyarTable, Store::ayarFields())};
}

} // namespace customer
