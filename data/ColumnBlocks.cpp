#include "ColumnBlocks.h"

#include "DatabaseError.h"
#include "RowIndex.h"
#include "TableStore.h"

#include <exception>
#include <string_view>

namespace data {

namespace {

// Rows fetched at once; a block also stops where the ids spread too far
// apart, so a sparse (filtered) walk never reads far beyond the rows it visits.
constexpr int blockRows = 4096;
constexpr qint64 blockIdSpan = 4 * blockRows;

const QVariant noValue;

// Decodes UTF-8 into `text`. Plain ASCII is widened into text's own buffer
// when no one else shares it and it is large enough, without allocating.
void assignUtf8(QString& text, const char* utf8, qsizetype bytes)
{
    if (text.isDetached() && text.capacity() >= bytes) {
        if (text.size() != bytes)
            text.resize(bytes);
        const auto* in = reinterpret_cast<const unsigned char*>(utf8);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        qsizetype i = 0;
        for (; i < bytes && in[i] < 0x80; ++i)
            out[i] = in[i];
        if (i == bytes)
            return;
    }
    text = QString::fromUtf8(utf8, bytes);
}

// Walks the visible rows from `position` up to `end` beside `select`, whose
// ids ascend: visit(pos, select) for a row it returns, visit(pos, nullptr) for
// a visible row it does not. A visit returning false ends the walk.
template <typename Visit> void matchRows(const RowIndex& rows, int position, int end, RowReader& select, Visit visit)
{
    int pos = position;
    while (pos < end && select.step()) {
        const qint64 id = select.id(0);
        for (; pos < end && rows.idAt(pos) < id; ++pos)
            if (!visit(pos, nullptr))
                return;
        if (pos < end && rows.idAt(pos) == id && !visit(pos++, &select))
            return;
    }
    for (; pos < end; ++pos)
        if (!visit(pos, nullptr))
            return;
}

// The select's value as UTF-8; no data for NULL or for no row. The engine
// gives no text for NULL (nor when out of memory, told apart then).
std::string_view textOf(const RowReader* select)
{
    const char* utf8 = select ? select->text(1) : nullptr;
    if (!utf8) {
        if (select && !select->isNull(1))
            throw DatabaseError(QStringLiteral("out of memory"));
        return {};
    }
    return {utf8, size_t(select->bytes(1))}; // text before bytes, as the engine asks
}

// Reads `field` of every stored row in one select and hands each row to
// `walk` (false from it ends the read); what a visit threw is thrown on as
// it is, a failure of the read as the table's.
template <typename Walk> void readWholeColumn(TableStore& table, int field, Walk walk)
{
    std::exception_ptr visitFailed;
    const auto guarded = [&](const auto& visit) {
        try {
            visit();
            return true;
        } catch (...) {
            visitFailed = std::current_exception();
            return false;
        }
    };
    try {
        walk(*table.selectIds(field, 0), guarded);
    } catch (const DatabaseError& e) {
        throw table.failure(QStringLiteral("Cannot read"), e);
    }
    if (visitFailed)
        std::rethrow_exception(visitFailed);
}

QUtf8StringView utf8View(std::string_view utf8)
{
    return {utf8.data(), qsizetype(utf8.size())};
}

} // namespace

const QVariant& ColumnBlocks::value(TableStore& table, const RowIndex& rows, int field, FieldKind kind, int position)
{
    Block& block = blockFor(field, kind);
    const auto offset = size_t(position - block.start);
    if (position < block.start || offset >= size_t(block.size)) {
        fill(block, table, rows, position);
        return read(block, 0);
    }
    return read(block, offset);
}

void ColumnBlocks::clear()
{
    m_blocks.clear();
    m_text.clear();
}

ColumnBlocks::Block& ColumnBlocks::blockFor(int field, FieldKind kind)
{
    for (Block& block : m_blocks)
        if (block.field == field)
            return block;
    Block& block = m_blocks.emplace_back();
    block.field = field;
    block.kind = kind;
    block.text = kind == FieldKind::String;
    return block;
}

// The select returns every id from the block's first to its last, the
// visible rows among them; a visible row it does not return reads as empty.
void ColumnBlocks::fill(Block& block, TableStore& table, const RowIndex& rows, int position)
{
    const qint64 firstId = rows.idAt(position);
    int end = position;
    while (end < rows.count() && end - position < blockRows && rows.idAt(end) - firstId < blockIdSpan)
        ++end;
    block.start = position;
    block.size = 0;
    block.utf8.clear();
    block.utf8End.clear();
    block.null.clear();
    block.values.clear();
    RowReader* select = nullptr;
    try {
        select = &table.selectColumn(block.field, firstId, rows.idAt(end - 1));
        matchRows(rows, position, end, *select, [&block](int, const RowReader* row) {
            append(block, row);
            return true;
        });
        select->reset();
    } catch (const DatabaseError& e) {
        block.size = 0;
        if (select)
            select->reset();
        throw table.failure(QStringLiteral("Cannot read"), e);
    }
}

void ColumnBlocks::eachText(TableStore& table, const RowIndex& rows, int field, const TextVisit& visit)
{
    readWholeColumn(table, field, [&](RowReader& select, const auto& guarded) {
        matchRows(rows, 0, rows.count(), select, [&](int position, const RowReader* row) {
            const std::string_view utf8 = textOf(row);
            return guarded([&] { visit(position, utf8View(utf8)); });
        });
    });
}

void ColumnBlocks::eachStoredText(TableStore& table, int field, const StoredTextVisit& visit)
{
    readWholeColumn(table, field, [&](RowReader& select, const auto& guarded) {
        while (select.step()) {
            const std::string_view utf8 = textOf(&select);
            if (!guarded([&] { visit(select.id(0), utf8View(utf8)); }))
                return;
        }
    });
}

// Appends the select's current value to the block, or an empty one.
void ColumnBlocks::append(Block& block, const RowReader* select)
{
    ++block.size;
    if (!block.text) {
        block.values.push_back(select ? select->value(1, block.kind) : QVariant());
        return;
    }
    const std::string_view utf8 = textOf(select);
    block.utf8.append(utf8);
    block.utf8End.push_back(std::uint32_t(block.utf8.size()));
    block.null.push_back(utf8.data() == nullptr);
}

const QVariant& ColumnBlocks::read(const Block& block, size_t offset)
{
    if (!block.text)
        return block.values[offset];
    if (block.null[offset])
        return noValue;
    const std::uint32_t begin = offset == 0 ? 0 : block.utf8End[offset - 1];
    if (m_text.metaType() != QMetaType::fromType<QString>())
        m_text = QString();
    assignUtf8(*static_cast<QString*>(m_text.data()), block.utf8.data() + begin,
               qsizetype(block.utf8End[offset] - begin));
    return m_text;
}

} // namespace data
