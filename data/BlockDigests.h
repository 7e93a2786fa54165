#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <map>

namespace data {

// A short digest of the list's rows (id and text) per block of ids, kept up
// to date row by row, so that two lists can be compared block by block and
// only the blocks that differ read again.
class BlockDigests {
public:
    // Ids from block * BlockIds to block * BlockIds + BlockIds - 1.
    static constexpr qint64 BlockIds = 256;
    using Map = std::map<qint64, std::uint64_t>; // block -> sum of its rows' hashes

    static qint64 blockOf(qint64 id);
    static qint64 firstIdOf(qint64 block) { return block * BlockIds; }
    static qint64 lastIdOf(qint64 block) { return block * BlockIds + BlockIds - 1; }
    static std::uint64_t rowHash(qint64 id, QByteArrayView text);

    void add(qint64 id, QByteArrayView text);
    void remove(qint64 id, QByteArrayView text);
    void clear() { m_blocks.clear(); }
    // 0 for a block without rows.
    std::uint64_t of(qint64 block) const;
    const Map& all() const { return m_blocks; }

private:
    Map m_blocks;
};

} // namespace data
