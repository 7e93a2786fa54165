#pragma once

#include "RowIndex.h"
#include "TableStore.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace data {

// A table's whole list (every row's id and text) read by a worker into an
// index of its own, while the table shows the rows it read first. The
// finished index is handed to `done` once: from the event loop of the thread
// that started the read, or at once by finishNow(); null when the read failed.
class ListReadBeside {
public:
    using Done = std::function<void(std::unique_ptr<RowIndex> rows)>;

    // `digests`: the index keeps its digests (RowIndex::keepDigests), taken
    // on the worker too.
    ListReadBeside(TableStore::ListRead read, bool holdsText, bool digests, Done done);
    // The worker never outlives the object it reports to: it is stopped and
    // waited for.
    ~ListReadBeside();
    ListReadBeside(const ListReadBeside&) = delete;
    ListReadBeside& operator=(const ListReadBeside&) = delete;

    // Waits for the worker to finish its read and hands the index over now,
    // for an action that cannot wait for the event loop; the hand-over queued
    // there then does nothing. Nothing when it was handed over already.
    void finishNow();

private:
    void handOver();

    Done m_done;
    std::unique_ptr<RowIndex> m_rows; // the worker's result, until handed over
    bool m_handedOver = false;
    std::atomic<bool> m_stopping = false;
    QObject m_context; // receives the worker's result on this thread
    std::thread m_worker;
};

} // namespace data
