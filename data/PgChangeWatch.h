#pragma once

#include "ChangeWatch.h"

#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace data {

class PgConnection;

// The server's way: a trigger on the table sends a notice naming each row a
// committed change touched ("I 12", "U 12", "D 12"), the table's own
// connection LISTENs, and its socket wakes the thread. The rows named are
// read in one statement per delivery, however many notices came.
class PgChangeWatch final : public ChangeWatch {
public:
    // `listed`: the id (and text) of the rows whose ids are in the array $1;
    // `piece`: of at most PieceRows rows with ids above $1, in id order.
    PgChangeWatch(PgConnection& connection, const QString& channel, QString listed, QString piece,
                  std::function<void()> changed);

    static constexpr int PieceRows = 50000;

    void collect(Deliver deliver) override;

private:
    void noticesArrived();
    std::vector<StoredSpan> namedRows();
    StoredSpan nextPiece();

    PgConnection& m_connection;
    QString m_listed;
    QString m_piece;
    std::function<void()> m_changed;
    std::set<qint64> m_ids; // named by notices and not delivered yet
    // After the notices of a lost connection were missed, the whole list is
    // compared again a piece at a time; the piece after this id comes next.
    std::optional<qint64> m_comparedUpTo;
};

} // namespace data
