#include "ServerMove.h"

#include "PgConnection.h"
#include "PgCopyReader.h"
#include "PgCopyWriter.h"
#include "PgTable.h"
#include "PgValues.h"
#include "ServerColumns.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QCryptographicHash>
#include <QDir>

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace customer {

using data::FieldDef;
using data::FieldKind;

namespace {

// A value's canonical bytes, PgValues::toWire of what the program reads
// (nullopt for NULL). Text that is valid UTF-8 already is that, and is taken
// as it stands instead of going through QString and back; `scratch` holds
// any other value's bytes.
std::optional<QByteArrayView> canonical(const data::RowReader& row, int column, FieldKind kind, QByteArray& scratch)
{
    if (row.isNull(column))
        return std::nullopt;
    if (kind == FieldKind::String || kind == FieldKind::Memo) {
        const char* text = row.text(column);
        const QByteArrayView utf8(text, row.bytes(column));
        if (utf8.isValidUtf8())
            return utf8;
    }
    scratch = data::PgValues::toWire(row.value(column, kind), kind);
    return QByteArrayView(scratch);
}

// Every row's values in order, each column into its own checksum: a NULL
// and each value's canonical form, length first, so that no two columns of
// different values hash alike.
class Tallying {
public:
    explicit Tallying(qsizetype columns)
    {
        for (qsizetype c = 0; c < columns; ++c)
            m_hashes.push_back(std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256));
    }

    void add(int column, std::optional<QByteArrayView> bytes)
    {
        QCryptographicHash& hash = *m_hashes[size_t(column)];
        if (!bytes)
            return hash.addData(QByteArrayView("N"));
        char head[24];
        char* end = std::to_chars(head, head + sizeof head - 1, bytes->size()).ptr;
        *end++ = ':';
        hash.addData(QByteArrayView(head, end - head));
        hash.addData(*bytes);
    }
    void endRow() { ++m_rows; }

    ServerMove::Tally result() const
    {
        ServerMove::Tally tally {m_rows, {}};
        for (const auto& hash : m_hashes)
            tally.checksums << hash->result().toHex();
        return tally;
    }

private:
    std::vector<std::unique_ptr<QCryptographicHash>> m_hashes;
    qint64 m_rows = 0;
};

ServerMove::Tally tallyOf(data::RowReader& rows, const QList<FieldDef>& fields)
{
    Tallying tally(fields.size());
    QByteArray scratch;
    while (rows.step()) {
        for (int c = 0; c < fields.size(); ++c)
            tally.add(c, canonical(rows, c, fields[c].kind, scratch));
        tally.endRow();
    }
    return tally.result();
}

// Sends every row of the file to the server and tallies it on the way: the
// file is read once.
ServerMove::Tally copyRows(data::RowReader& rows, const QList<FieldDef>& fields, data::PgCopyWriter& copy)
{
    Tallying tally(fields.size());
    QByteArray scratch;
    while (rows.step()) {
        for (int c = 0; c < fields.size(); ++c) {
            const std::optional<QByteArrayView> bytes = canonical(rows, c, fields[c].kind, scratch);
            copy.add(bytes, fields[c].kind);
            tally.add(c, bytes);
        }
        copy.endRow();
        tally.endRow();
    }
    copy.finish();
    return tally.result();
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
    const QString serverTable = data::PgTable::serverName(table);
    ServerMove::Comparison comparison {table, fileColumns, {}, {}};
    // Nobody listens yet: the move does not send a notice for every row it writes.
    server.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(serverTable));
    {
        data::SqliteStatement rows(file.handle(), select);
        data::PgCopyWriter copy(
            server, QStringLiteral("COPY %1 (%2) FROM STDIN")
                        .arg(serverTable, ServerColumns::quotedList(ServerColumns::serverNames(allFields))));
        comparison.file = copyRows(rows, fields, copy);
    }
    server.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(serverTable));
    const QString key = ServerColumns::serverKey(allFields);
    server.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) + 1, false)"
                               " FROM %1")
                    .arg(serverTable, key));
    data::PgCopyReader serverRows(server, ServerColumns::copyOut(table, allFields));
    comparison.server = tallyOf(serverRows, fields);
    return comparison;
}

} // namespace

QList<ServerMove::Comparison> ServerMove::run(data::PgConnection& server, const QString& folder)
{
    // One COPY carries every row of a table, which takes longer than the
    // counter's limit on a large file; the set-up has no counter waiting.
    server.exec(QStringLiteral("SET LOCAL statement_timeout TO 0"));
    return {moveTable(server, QDir(folder).filePath(Store::VeriFile), Store::VeriTable, Store::veriFields()),
            moveTable(server, QDir(folder).filePath(Store::AyarFile), Store::AyarTable, Store::ayarFields())};
}

} // namespace customer
