#include "ServerMove.h"

#include "Messages.h"
#include "MoveValue.h"
#include "PgConnection.h"
#include "PgCopyWriter.h"
#include "PgTable.h"
#include "ServerColumns.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"
#include "Store.h"

#include <QDir>
#include <QtEndian>

#include <openssl/evp.h>

#include <array>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace customer {

using data::FieldDef;
using data::FieldKind;

namespace {

// Each column's checksum is the XOR, over its rows, of the first bytes of
// SHA-256(the row's key, 8 bytes, then the value's binary form); a NULL adds
// nothing. The key ties every value to its row, so a value changed, lost or
// moved to another row changes the checksum; a XOR instead of one chained
// digest lets the server take it in one pass over its table, unsorted.
constexpr qsizetype checksumBytes = 16;

using RowKey = std::array<char, 8>;

RowKey keyOf(qint64 key)
{
    RowKey bytes;
    qToBigEndian(key, bytes.data());
    return bytes;
}

class Tallying {
public:
    explicit Tallying(qsizetype columns) : m_checksums(size_t(columns), QByteArray(checksumBytes, '\0')) {}

    void add(int column, const RowKey& key, std::optional<QByteArrayView> value)
    {
        if (!value)
            return;
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
        if (!EVP_DigestInit_ex2(m_hash.get(), EVP_sha256(), nullptr)
            || !EVP_DigestUpdate(m_hash.get(), key.data(), key.size())
            || !EVP_DigestUpdate(m_hash.get(), value->data(), size_t(value->size()))
            || !EVP_DigestFinal_ex(m_hash.get(), digest.data(), nullptr))
            throw data::DatabaseError(support::Messages::checksumFailed());
        char* checksum = m_checksums[size_t(column)].data();
        for (qsizetype i = 0; i < checksumBytes; ++i)
            checksum[i] = char(checksum[i] ^ char(digest[size_t(i)]));
    }
    void endRow() { ++m_rows; }
    void fold(const Tallying& other)
    {
        for (size_t c = 0; c < m_checksums.size(); ++c)
            for (qsizetype i = 0; i < checksumBytes; ++i)
                m_checksums[c][i] = char(m_checksums[c][i] ^ other.m_checksums[c][i]);
    }

    ServerMove::Tally result() const
    {
        ServerMove::Tally tally {m_rows, {}};
        for (const QByteArray& checksum : m_checksums)
            tally.checksums << checksum.toHex();
        return tally;
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> m_hash {EVP_MD_CTX_new(), &EVP_MD_CTX_free};
    std::vector<QByteArray> m_checksums;
    qint64 m_rows = 0;
};

// The values of one table that did not fit, each a line for the user.
struct Unfit {
    bool mend = false;
    QStringList lines;
};

// Lists a value that does not fit, and returns what goes in its place:
// mended, or nothing when the move will be refused.
std::optional<QByteArray> listUnfit(const data::SqliteStatement& rows, int column, const FieldDef& field,
                                    const QString& row, const QString& reason, Unfit& unfit)
{
    const std::optional<QByteArray> mended = unfit.mend ? MoveValue::mended(rows, column, field) : std::nullopt;
    QString shown = MoveValue::shown(rows, column);
    if (unfit.mend)
        shown += QStringLiteral(" → ") + MoveValue::shownMended(mended, field);
    unfit.lines << support::Messages::unfitValue(row, field.name, shown, reason);
    return mended;
}

// Sends every row of the file to the server and tallies it on the way: the
// file is read once. A table without an id of its own gets its place in the
// file as the server's key. A value that does not fit goes mended (or, when
// the move will be refused, as nothing); `stored` takes its stored form in
// place of what was sent, so the file's tally is carried's with it.
std::pair<ServerMove::Tally, ServerMove::Tally> copyRows(data::SqliteStatement& rows, const QList<FieldDef>& fields,
                                                         bool hasId, data::PgCopyWriter& copy, Unfit& unfit)
{
    Tallying carried(fields.size());
    Tallying stored(fields.size());
    QByteArray scratch;
    qint64 place = 0;
    while (rows.step()) {
        const qint64 rowKey = hasId ? rows.id(0) : ++place;
        const RowKey key = keyOf(rowKey);
        if (!hasId)
            copy.add(QByteArrayView(key.data(), qsizetype(key.size())));
        for (int c = 0; c < fields.size(); ++c) {
            const QString reason = MoveValue::unfitReason(rows, c, fields[c]);
            if (reason.isEmpty()) {
                const std::optional<QByteArrayView> bytes = MoveValue::sent(rows, c, fields[c], scratch);
                copy.add(bytes);
                carried.add(c, key, bytes);
                continue;
            }
            const QString row = hasId ? support::Messages::customerRow(rowKey) : support::Messages::settingsRow(rowKey);
            const std::optional<QByteArray> mended = listUnfit(rows, c, fields[c], row, reason, unfit);
            const std::optional<QByteArrayView> bytes = mended ? std::optional<QByteArrayView>(*mended) : std::nullopt;
            copy.add(bytes);
            carried.add(c, key, bytes);
            // XOR: what was sent comes out of the file's tally, what is stored goes in.
            stored.add(c, key, bytes);
            stored.add(c, key, QByteArrayView(MoveValue::storedForm(rows, c)));
        }
        copy.endRow();
        carried.endRow();
    }
    copy.finish();
    const ServerMove::Tally sent = carried.result();
    carried.fold(stored);
    return {carried.result(), sent};
}

// The server's send function of a column's kind: its value's binary form.
QString sentForm(const FieldDef& field, const QString& column)
{
    switch (field.kind) {
    case FieldKind::AutoInc: return QStringLiteral("int8send(%1)").arg(column);
    case FieldKind::Currency:
    case FieldKind::Float:
    case FieldKind::Calculated: return QStringLiteral("float8send(%1)").arg(column);
    case FieldKind::Boolean: return QStringLiteral("boolsend(%1)").arg(column);
    case FieldKind::Date: return QStringLiteral("date_send(%1)").arg(column);
    case FieldKind::Blob: return column;
    case FieldKind::String:
    case FieldKind::Memo: break;
    }
    return QStringLiteral("textsend(%1)").arg(column);
}

// The bits bit_xor gives as hex; none (no value at all) as the XOR of nothing.
QByteArray hexOfBits(const char* bits)
{
    QByteArray bytes(checksumBytes, '\0');
    for (qsizetype i = 0; bits && bits[i]; ++i)
        if (bits[i] == '1')
            bytes[i / 8] = char(bytes[i / 8] | (0x80 >> (i % 8)));
    return bytes.toHex();
}

// The table's primary key is made again once its rows are in: one sorted
// build instead of an entry added for every row. It keeps its name, so the
// table ends as the set-up made it. Returns that name.
QString dropPrimaryKey(data::PgConnection& server, const QString& table)
{
    data::PgParams name;
    name.add(table, FieldKind::String);
    data::PgResult found = server.exec(
        QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = to_regclass($1) AND contype = 'p'"), name);
    if (!found.step())
        throw data::DatabaseError(support::Messages::noPrimaryKey(table));
    const QString constraint = QString::fromUtf8(found.text(0));
    server.exec(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT \"%2\"").arg(table, constraint));
    return constraint;
}

ServerMove::Comparison moveTable(data::PgConnection& server, const QString& path, const QString& table,
                                 const QList<FieldDef>& allFields, Unfit& unfit)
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
    const QString key = ServerColumns::serverKey(allFields);
    const QStringList serverColumns = data::PgTable::columnNames(allFields);
    ServerMove::Comparison comparison {table, fileColumns, {}, {}, {}};
    // Nobody listens yet: the move does not send a notice for every row it writes.
    server.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(serverTable));
    const QString primaryKey = dropPrimaryKey(server, serverTable);
    {
        data::SqliteStatement rows(file.handle(), select);
        data::PgCopyWriter copy(server,
                                QStringLiteral("COPY %1 (%2) FROM STDIN (FORMAT binary)")
                                    .arg(serverTable, ServerColumns::quotedList(serverColumns)),
                                int(serverColumns.size()));
        std::tie(comparison.file, comparison.carried) = copyRows(rows, fields, hasId, copy, unfit);
    }
    server.exec(
        QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT \"%2\" PRIMARY KEY (\"%3\")").arg(serverTable, primaryKey, key));
    server.exec(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(serverTable));
    server.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), coalesce(max(%2), 0) + 1, false)"
                               " FROM %1")
                    .arg(serverTable, key));
    comparison.server = ServerMove::serverTally(server, table, allFields);
    return comparison;
}

} // namespace

ServerMove::Outcome ServerMove::run(data::PgConnection& server, const QString& folder, bool mend)
{
    // One COPY carries every row of a table, which takes longer than the
    // counter's limit on a large file; the set-up has no counter waiting.
    server.exec(QStringLiteral("SET LOCAL statement_timeout TO 0"));
    Unfit unfit {mend, {}};
    Outcome outcome {
        {moveTable(server, QDir(folder).filePath(Store::VeriFile), Store::VeriTable, Store::veriFields(), unfit),
         moveTable(server, QDir(folder).filePath(Store::AyarFile), Store::AyarTable, Store::ayarFields(), unfit)},
        {}};
    if (!mend && !unfit.lines.isEmpty())
        throw data::DatabaseError(support::Messages::unfitValuesRefused(unfit.lines.size(), unfit.lines.join(u'\n')));
    outcome.mended = unfit.lines;
    return outcome;
}

// The server takes the tally in one pass over the table.
ServerMove::Tally ServerMove::serverTally(data::PgConnection& server, const QString& table,
                                          const QList<FieldDef>& allFields)
{
    const QList<FieldDef> fields = ServerColumns::stored(allFields);
    const QStringList columns = ServerColumns::serverNames(allFields);
    const QString key = QStringLiteral("int8send(\"%1\")").arg(ServerColumns::serverKey(allFields));
    QStringList checksums;
    for (int c = 0; c < fields.size(); ++c)
        checksums << QStringLiteral(
                         "bit_xor(('x' || encode(substring(sha256(%1 || %2) from 1 for %3), 'hex'))::bit(%4))")
                         .arg(key, sentForm(fields[c], u'"' + columns[c] + u'"'))
                         .arg(checksumBytes)
                         .arg(checksumBytes * 8);
    data::PgResult found = server.exec(
        QStringLiteral("SELECT count(*), %1 FROM %2").arg(checksums.join(u','), data::PgTable::serverName(table)));
    found.step();
    Tally tally {found.id(0), {}};
    for (int c = 0; c < fields.size(); ++c)
        tally.checksums << hexOfBits(found.isNull(c + 1) ? nullptr : found.text(c + 1));
    return tally;
}

} // namespace customer
