#include "BlockDigests.h"

#include <QHashFunctions>

namespace data {

namespace {

// Spreads the bits of a value over the whole word (splitmix64's finaliser).
std::uint64_t mixed(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

qint64 BlockDigests::blockOf(qint64 id)
{
    // Rounded down, also for the negative ids another program may store.
    return id >= 0 ? id / BlockIds : -((-id - 1) / BlockIds) - 1;
}

// A block's digest is the sum of its rows' hashes, so that a row comes and
// goes without reading the rest of its block.
std::uint64_t BlockDigests::rowHash(qint64 id, QByteArrayView text)
{
    const std::uint64_t textHash = qHashBits(text.data(), size_t(text.size()), 0);
    return mixed(textHash ^ mixed(std::uint64_t(id)));
}

void BlockDigests::add(qint64 id, QByteArrayView text)
{
    m_blocks[blockOf(id)] += rowHash(id, text);
}

void BlockDigests::remove(qint64 id, QByteArrayView text)
{
    const auto block = m_blocks.find(blockOf(id));
    if (block == m_blocks.end())
        return;
    block->second -= rowHash(id, text);
    if (block->second == 0)
        m_blocks.erase(block);
}

std::uint64_t BlockDigests::of(qint64 block) const
{
    const auto found = m_blocks.find(block);
    return found == m_blocks.end() ? 0 : found->second;
}

} // namespace data
