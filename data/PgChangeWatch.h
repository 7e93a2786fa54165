#pragma once

#include "ChangeWatch.h"

#include <QString>

#include <functional>
#include <set>

namespace data {

class PgConnection;

// The server's way: a trigger on the table sends a notice naming each row a
// committed change touched ("I 12", "U 12", "D 12"), the table's own
// connection LISTENs, and its socket wakes the thread. The rows named are
// read in one statement per delivery, however many notices came.
class PgChangeWatch final : public ChangeWatch {
public:
    // `listed`: the id (and text) of the rows whose ids are in the array $1.
    PgChangeWatch(PgConnection& connection, const QString& channel, QString listed, std::function<void()> changed);

    void collect(Deliver deliver) override;

private:
    void noticesArrived();

    PgConnection& m_connection;
    QString m_listed;
    std::function<void()> m_changed;
    std::set<qint64> m_ids; // named by notices and not delivered yet
};

} // namespace data
