#include "ListReadBeside.h"

#include "DatabaseError.h"

#include <utility>

namespace data {

ListReadBeside::ListReadBeside(TableStore::ListRead read, bool holdsText, bool digests, Done done)
    : m_done(std::move(done))
{
    // The worker writes m_rows before it queues the hand-over, and nothing
    // here reads it before that event or the join.
    m_worker = std::thread([this, read = std::move(read), holdsText, digests] {
        auto rows = std::make_unique<RowIndex>(holdsText);
        try {
            read(*rows, m_stopping);
            if (digests)
                rows->keepDigests();
        } catch (const DatabaseError&) {
            rows.reset();
        }
        if (m_stopping)
            return;
        m_rows = std::move(rows);
        QMetaObject::invokeMethod(
            &m_context, [this] { handOver(); }, Qt::QueuedConnection);
    });
}

ListReadBeside::~ListReadBeside()
{
    m_stopping = true;
    if (m_worker.joinable())
        m_worker.join();
}

void ListReadBeside::finishNow()
{
    if (m_worker.joinable())
        m_worker.join();
    handOver();
}

void ListReadBeside::handOver()
{
    if (std::exchange(m_handedOver, true))
        return;
    m_done(std::move(m_rows));
}

} // namespace data
