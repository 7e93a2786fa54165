/*
 * Passes a table's changes on to its bound controls, or holds them back while a suspension is
 * open. A missed change of the rows leaves a flag; the other two kinds leave nothing, because
 * catchUp() tells the state anyway. stateChanged() runs on into recordChanged(), which ends with
 * the table's own callback.
 */
#include "BoundLinks.h"

#include "DatabaseError.h"

#include <exception>

namespace data {

BoundLinks::BoundLinks(std::function<void()> rowsChanged, std::function<void()> currentChanged)
    : m_rowsChanged(std::move(rowsChanged))
    , m_currentChanged(std::move(currentChanged))
{
}

void BoundLinks::add(DataLink* link)
{
    if (!m_links.contains(link))
        m_links.append(link);
}

void BoundLinks::remove(DataLink* link)
{
    m_links.removeAll(link);
}

void BoundLinks::suspend()
{
    ++m_suspended;
}

bool BoundLinks::resume()
{
    // Two suspends need two resumes: 2 to 1 gives false, 1 to 0 gives true. A resume with none
    // open leaves the count at 0.
    return m_suspended > 0 && --m_suspended == 0;
}

void BoundLinks::catchUp()
{
    if (std::exchange(m_rowsChangedWhileSuspended, false))
        m_rowsChanged();
    stateChanged();
}

void BoundLinks::rowsChanged()
{
    if (suspended())
        m_rowsChangedWhileSuspended = true;
    else
        m_rowsChanged();
}

void BoundLinks::recordChanged()
{
    if (suspended())
        return;
    if (m_writing > 0) {
        m_recordChangedWhileWriting = true;
        return;
    }
    // A link may remove itself (or another) while it is told.
    const QList<DataLink*> links = m_links;
    // Held back until the second round and m_currentChanged() are done, then thrown on.
    std::exception_ptr readFailure;
    for (DataLink* link : links) {
        try {
            link->recordChanged();
        } catch (const DatabaseError&) {
            readFailure = std::current_exception();
            break;
        }
    }
    if (readFailure)
        for (DataLink* link : links)
            link->recordChanged();
    m_currentChanged();
    if (readFailure)
        std::rethrow_exception(readFailure);
}

void BoundLinks::stateChanged()
{
    if (suspended())
        return;
    const QList<DataLink*> links = m_links;
    for (DataLink* link : links)
        link->stateChanged();
    recordChanged();
}

void BoundLinks::writePending()
{
    ++m_writing;
    try {
        const QList<DataLink*> links = m_links;
        for (DataLink* link : links)
            link->updateData();
    } catch (...) {
        --m_writing;
        throw;
    }
    // An inner round stops at a count above 0 and leaves the flag for the outermost one.
    if (--m_writing == 0 && std::exchange(m_recordChangedWhileWriting, false))
        recordChanged();
}

} // namespace data
