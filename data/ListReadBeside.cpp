#include "ListReadBeside.h"

#include "DatabaseError.h"

namespace data {

ListReadBeside::ListReadBeside(TableStore::ListRead read, bool holdsText, bool digests, Done done)
{
    m_worker = std::thread([this, read = std::move(read), holdsText, digests, done = std::move(done)] {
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
        QMetaObject::invokeMethod(
            &m_context, [done, rows = std::move(rows)]() mutable { done(std::move(rows)); }, Qt::QueuedConnection);
    });
}

ListReadBeside::~ListReadBeside()
{
    m_stopping = true;
    m_worker.join();
}

} // namespace data
