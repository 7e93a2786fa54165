#pragma once

#include "BlockDigests.h"
#include "ChangeWatch.h"
#include "SqliteStatement.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct sqlite3;

namespace data {

class RowIndex;
class SqliteConnection;

// The file's way: SQLite counts the commits of other connections
// (PRAGMA data_version), asked of the table's own connection twice a second.
// What changed is found beside the window: a worker reads the list (ids and
// texts) over a read-only connection of its own, compares it block by block
// with the digests of the list the table holds, and hands over only the rows
// of the blocks that differ. One read at a time; a request during a read is
// served by the next one.
class SqliteChangeWatch final : public ChangeWatch {
public:
    static constexpr int PollMs = 500;

    // `listed`: every row's id and text (NULL for none) in id order. `rows` must keep
    // its digests (RowIndex::keepDigests).
    SqliteChangeWatch(sqlite3* own, QString fileName, QString listed, const RowIndex& rows,
                      std::function<void()> changed);
    ~SqliteChangeWatch() override;

    void collect(Deliver deliver) override;

private:
    void poll();
    void startRead();
    void readFinished(std::vector<StoredSpan> spans, bool failed);
    // On the worker: the spans of the blocks whose rows differ from `held`.
    std::vector<StoredSpan> differingSpans(const BlockDigests::Map& held);

    static constexpr qint64 NotAsked = -1;
    static constexpr qint64 ReadFailed = -2;
    SqliteStatement m_dataVersion;
    qint64 m_lastVersion = NotAsked;
    QString m_fileName;
    QString m_listed;
    const RowIndex& m_rows;
    std::function<void()> m_changed;

    Deliver m_deliver;
    bool m_reading = false;
    bool m_again = false;
    BlockDigests::Map m_sent; // the digests the running read compares with
    std::unique_ptr<SqliteConnection> m_reader; // used by the worker only
    std::thread m_worker;
    std::atomic<bool> m_stopping = false;

    QObject m_context; // receives the worker's results on this thread
    QTimer m_timer;
};

} // namespace data
