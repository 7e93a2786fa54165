#pragma once

#include "FieldDef.h"

#include <QUtf8StringView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace data {

class RowIndex;
class RowReader;
class TableStore;

// Columns read for many visible rows at once, for a walk over the rows that
// reads the same columns row after row: a block holds one column from a
// position on, filled by one select in id order, so that a walk costs about
// one pass over each column it reads.
class ColumnBlocks {
public:
    // The value of `field` at the visible `position`; a row the table no
    // longer holds reads as empty. The reference holds until the next read.
    const QVariant& value(TableStore& table, const RowIndex& rows, int field, FieldKind kind, int position);
    void clear();

    // Calls `visit` with every visible row's position and its UTF-8 text of
    // the string column `field`, in order, from one read of the whole column:
    // a scan that only reads needs no block per few thousand rows, nor a
    // decoded text per row. A row the table no longer holds reads as empty.
    // Something `visit` throws ends the read and is thrown on as it is.
    using TextVisit = std::function<void(int position, QUtf8StringView text)>;
    static void eachText(TableStore& table, const RowIndex& rows, int field, const TextVisit& visit);
    // Calls `visit` with every stored row's id and its UTF-8 text of `field`,
    // in id order, from the same one read, without a list of the rows.
    using StoredTextVisit = std::function<void(qint64 id, QUtf8StringView text)>;
    static void eachStoredText(TableStore& table, int field, const StoredTextVisit& visit);

private:
    // A string column keeps its rows' UTF-8 one after another and is decoded
    // as it is read, into a text reused while no caller holds on to it, so a
    // walk does not allocate for every row; other kinds keep their values.
    struct Block {
        int field = -1;
        bool text = false;
        FieldKind kind = FieldKind::String;
        int start = 0;
        int size = 0;
        std::string utf8;
        std::vector<std::uint32_t> utf8End;
        std::vector<std::uint8_t> null;
        std::vector<QVariant> values;
    };
    Block& blockFor(int field, FieldKind kind);
    void fill(Block& block, TableStore& table, const RowIndex& rows, int position);
    static void append(Block& block, const RowReader* select);
    const QVariant& read(const Block& block, size_t offset);

    std::vector<Block> m_blocks;
    QVariant m_text; // a string read from a block, always holding a QString
};

} // namespace data
