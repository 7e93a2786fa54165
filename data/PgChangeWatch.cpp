#include "PgChangeWatch.h"

#include "PgConnection.h"

#include <QStringList>

#include <limits>

namespace data {

PgChangeWatch::PgChangeWatch(PgConnection& connection, const QString& channel, QString listed, QString piece,
                             std::function<bool()> triggerWorks, std::function<void()> changed)
    : m_connection(connection)
    , m_listed(std::move(listed))
    , m_piece(std::move(piece))
    , m_changed(std::move(changed))
    , m_triggerWorks(std::move(triggerWorks))
{
    m_comparing.setInterval(CompareEvery);
    QObject::connect(&m_comparing, &QTimer::timeout, &m_comparing, [this] {
        checkTrigger();
        compareAll();
    });
    m_connection.listen(channel, [this] { noticesArrived(); });
}

QString PgChangeWatch::notice() const
{
    if (!m_comparing.isActive())
        return {};
    return QStringLiteral("Sunucu bu tablodaki değişiklikleri bildirmiyor (tetikleyicisi yok ya da çalışmıyor): başka"
                          " kasaların değişiklikleri ancak %1 saniyede bir görünür.")
        .arg(CompareEvery.count());
}

void PgChangeWatch::noticesArrived()
{
    if (m_connection.takeNoticesLost()) {
        m_comparing.start();
        m_comparedUpTo = std::numeric_limits<qint64>::min();
    }
    if (m_connection.takeNoticesMissed()) {
        checkTrigger();
        m_comparedUpTo = std::numeric_limits<qint64>::min();
    }
    for (const QByteArray& payload : m_connection.takeNotices()) {
        bool isNumber = false;
        const qint64 id = payload.mid(2).toLongLong(&isNumber);
        if (isNumber)
            m_ids.insert(id);
    }
    if (!m_ids.empty() || m_comparedUpTo || m_comparing.isActive())
        m_changed();
}

// A trigger that comes back leaves one more comparison to do: what changed
// before it did was never announced.
void PgChangeWatch::checkTrigger()
{
    bool works = false;
    try {
        works = m_triggerWorks();
    } catch (const DatabaseError&) {
        return; // the next reconnection checks again
    }
    if (works)
        m_comparing.stop();
    else if (!m_comparing.isActive())
        m_comparing.start();
}

void PgChangeWatch::compareAll()
{
    if (!m_comparedUpTo)
        m_comparedUpTo = std::numeric_limits<qint64>::min();
    m_changed();
}

void PgChangeWatch::collect(Deliver deliver)
{
    std::vector<StoredSpan> spans;
    try {
        spans = m_comparedUpTo ? std::vector<StoredSpan> {nextPiece()} : namedRows();
    } catch (const DatabaseError&) {
        // What was asked for stays asked for the next delivery; the
        // connection is made again by the next statement.
        return deliver({});
    }
    deliver(std::move(spans));
    // One piece per delivery: a list of a million rows is compared again
    // without holding it twice.
    if (m_comparedUpTo)
        m_changed();
}

// A row named but not found was deleted: its span comes back empty.
std::vector<StoredSpan> PgChangeWatch::namedRows()
{
    if (m_ids.empty())
        return {};
    QStringList ids;
    for (qint64 id : m_ids)
        ids << QString::number(id);
    PgParams array;
    array.add(QString(u'{' + ids.join(u',') + u'}'), FieldKind::String);
    PgResult rows = m_connection.exec(m_listed, array);
    std::vector<StoredSpan> spans;
    auto named = m_ids.begin();
    while (rows.step()) {
        const qint64 id = rows.id(0);
        for (; *named < id; ++named)
            spans.push_back({*named, *named, {}});
        const char* text = rows.text(1);
        spans.push_back({id, id, {{id, QByteArray(text, text ? rows.bytes(1) : 0)}}});
        ++named;
    }
    for (; named != m_ids.end(); ++named)
        spans.push_back({*named, *named, {}});
    m_ids.clear();
    return spans;
}

// The rows after the last piece compared; the last piece reaches to the
// highest id there can be, so rows deleted at the end leave too.
StoredSpan PgChangeWatch::nextPiece()
{
    PgParams after;
    after.addId(*m_comparedUpTo);
    PgResult rows = m_connection.exec(m_piece, after);
    StoredSpan piece {*m_comparedUpTo + 1, 0, {}};
    while (rows.step()) {
        const char* text = rows.text(1);
        piece.rows.push_back({rows.id(0), QByteArray(text, text ? rows.bytes(1) : 0)});
    }
    const bool last = piece.rows.size() < size_t(PieceRows);
    piece.lastId = last ? std::numeric_limits<qint64>::max() : piece.rows.back().id;
    m_comparedUpTo = last ? std::nullopt : std::optional(piece.lastId);
    return piece;
}

} // namespace data
