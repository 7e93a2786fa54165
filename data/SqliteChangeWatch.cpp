#include "SqliteChangeWatch.h"

#include "RowIndex.h"
#include "SqliteConnection.h"

#include <limits>
#include <string>

namespace data {

SqliteChangeWatch::SqliteChangeWatch(sqlite3* own, QString fileName, QString listed, const RowIndex& rows,
                                     std::function<void()> changed)
    : m_dataVersion(own, QStringLiteral("PRAGMA data_version"))
    , m_fileName(std::move(fileName))
    , m_listed(std::move(listed))
    , m_rows(rows)
    , m_changed(std::move(changed))
{
    poll();
    QObject::connect(&m_timer, &QTimer::timeout, &m_context, [this] { poll(); });
    m_timer.start(PollMs);
}

// The worker never outlives what it reads or the object it reports to.
SqliteChangeWatch::~SqliteChangeWatch()
{
    m_stopping = true;
    if (m_worker.joinable())
        m_worker.join();
}

// The count moves only when another connection commits; a failure to ask
// (the file taken away) is asked again at the next tick.
void SqliteChangeWatch::poll()
{
    qint64 version = -1;
    try {
        m_dataVersion.reset();
        if (m_dataVersion.step())
            version = m_dataVersion.id(0);
        m_dataVersion.reset();
    } catch (const DatabaseError&) {
        return;
    }
    const bool changed = m_lastVersion != NotAsked && version != m_lastVersion;
    m_lastVersion = version;
    if (changed)
        m_changed();
}

void SqliteChangeWatch::collect(Deliver deliver)
{
    m_deliver = std::move(deliver);
    if (m_reading) {
        m_again = true;
        return;
    }
    startRead();
}

void SqliteChangeWatch::startRead()
{
    m_reading = true;
    m_again = false;
    if (m_worker.joinable())
        m_worker.join();
    m_sent = m_rows.digests().all();
    m_worker = std::thread([this] {
        std::vector<StoredSpan> spans;
        bool failed = false;
        try {
            spans = differingSpans(m_sent);
        } catch (const DatabaseError&) {
            failed = true;
        }
        if (m_stopping)
            return;
        QMetaObject::invokeMethod(
            &m_context, [this, spans = std::move(spans), failed]() mutable { readFinished(std::move(spans), failed); },
            Qt::QueuedConnection);
    });
}

// A block the table changed itself while the worker read (a save of ours
// does not move data_version) may hold what the read saw before that save:
// it is left as it is and read again.
void SqliteChangeWatch::readFinished(std::vector<StoredSpan> spans, bool failed)
{
    m_reading = false;
    std::vector<StoredSpan> current;
    for (StoredSpan& span : spans) {
        const qint64 block = BlockDigests::blockOf(span.firstId);
        const auto sent = m_sent.find(block);
        if (m_rows.digests().of(block) == (sent == m_sent.end() ? 0 : sent->second))
            current.push_back(std::move(span));
        else
            m_again = true;
    }
    // A failed read is tried again at the next tick of the clock.
    if (failed)
        m_lastVersion = ReadFailed;
    const Deliver deliver = m_deliver;
    const bool again = m_again;
    deliver(std::move(current));
    if (again && !m_reading)
        startRead();
}

namespace {

// The rows of one block as the worker reads them: the texts one after
// another, turned into rows only for a block that differs.
struct BlockRead {
    qint64 block = 0;
    std::uint64_t digest = 0;
    std::vector<qint64> ids;
    std::vector<std::uint32_t> textEnds;
    std::string texts;

    void add(qint64 id, QByteArrayView text)
    {
        digest += BlockDigests::rowHash(id, text);
        ids.push_back(id);
        texts.append(text.data(), size_t(text.size()));
        textEnds.push_back(std::uint32_t(texts.size()));
    }
    StoredSpan span() const
    {
        StoredSpan span {BlockDigests::firstIdOf(block), BlockDigests::lastIdOf(block), {}};
        std::uint32_t begin = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            span.rows.push_back({ids[i], QByteArray(texts.data() + begin, qsizetype(textEnds[i] - begin))});
            begin = textEnds[i];
        }
        return span;
    }
    void restart(qint64 next)
    {
        block = next;
        digest = 0;
        ids.clear();
        textEnds.clear();
        texts.clear();
    }
};

} // namespace

std::vector<StoredSpan> SqliteChangeWatch::differingSpans(const BlockDigests::Map& held)
{
    if (!m_reader)
        m_reader = std::make_unique<SqliteConnection>(m_fileName, SqliteConnection::Mode::ReadOnly);
    SqliteStatement rows(m_reader->handle(), m_listed);
    std::vector<StoredSpan> spans;
    auto heldBlock = held.begin();
    // Blocks the table holds before the one read that the file no longer
    // has are handed over empty; the one read, when its digest differs.
    const auto close = [&](const BlockRead& read) {
        for (; heldBlock != held.end() && heldBlock->first < read.block; ++heldBlock)
            spans.push_back({BlockDigests::firstIdOf(heldBlock->first), BlockDigests::lastIdOf(heldBlock->first), {}});
        const bool heldToo = heldBlock != held.end() && heldBlock->first == read.block;
        if (read.digest != (heldToo ? heldBlock->second : 0))
            spans.push_back(read.span());
        if (heldToo)
            ++heldBlock;
    };
    BlockRead read;
    bool anyRow = false;
    while (rows.step()) {
        if (m_stopping)
            return {};
        const qint64 id = rows.id(0);
        const char* text = rows.text(1);
        const QByteArrayView bytes(text, text ? rows.bytes(1) : 0);
        if (!anyRow || BlockDigests::blockOf(id) != read.block) {
            if (anyRow)
                close(read);
            read.restart(BlockDigests::blockOf(id));
            anyRow = true;
        }
        read.add(id, bytes);
    }
    if (anyRow)
        close(read);
    read.restart(std::numeric_limits<qint64>::max());
    close(read);
    return spans;
}

} // namespace data
