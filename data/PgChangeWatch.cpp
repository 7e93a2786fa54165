#include "PgChangeWatch.h"

#include "PgConnection.h"

#include <QStringList>

namespace data {

PgChangeWatch::PgChangeWatch(PgConnection& connection, const QString& channel, QString listed,
                             std::function<void()> changed)
    : m_connection(connection)
    , m_listed(std::move(listed))
    , m_changed(std::move(changed))
{
    m_connection.listen(channel, [this] { noticesArrived(); });
}

void PgChangeWatch::noticesArrived()
{
    for (const QByteArray& payload : m_connection.takeNotices()) {
        bool isNumber = false;
        const qint64 id = payload.mid(2).toLongLong(&isNumber);
        if (isNumber)
            m_ids.insert(id);
    }
    if (!m_ids.empty())
        m_changed();
}

// A row named but not found was deleted: its span comes back empty.
void PgChangeWatch::collect(Deliver deliver)
{
    std::vector<StoredSpan> spans;
    if (!m_ids.empty()) {
        QStringList ids;
        for (qint64 id : m_ids)
            ids << QString::number(id);
        PgParams array;
        array.add(QString(u'{' + ids.join(u',') + u'}'), FieldKind::String);
        try {
            PgResult rows = m_connection.exec(m_listed, array);
            while (rows.step()) {
                const qint64 id = rows.id(0);
                const char* text = rows.text(1);
                spans.push_back({id, id, {{id, QByteArray(text, text ? rows.bytes(1) : 0)}}});
            }
        } catch (const DatabaseError&) {
            // The rows stay named for the next delivery; the connection is
            // made again by the next statement.
            return deliver({});
        }
        std::vector<StoredSpan> all;
        auto found = spans.begin();
        for (qint64 id : m_ids) {
            if (found != spans.end() && found->firstId == id)
                all.push_back(std::move(*found++));
            else
                all.push_back({id, id, {}});
        }
        spans = std::move(all);
        m_ids.clear();
    }
    deliver(std::move(spans));
}

} // namespace data
