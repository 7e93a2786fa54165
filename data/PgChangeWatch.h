#pragma once

#include "ChangeWatch.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>

namespace data {

class PgConnection;

// The server's way: a trigger on the table sends a notice naming each row a
// committed change touched ("I 12", "U 12", "D 12"), the table's own
// connection LISTENs, and its socket wakes the thread. The rows named are
// read in one statement per delivery, however many notices came. Without
// the trigger (a write of ours came back unannounced, or a reconnection
// found it gone) the whole list is compared, a piece per delivery, every
// CompareEvery until the trigger is back, and notice() says so.
class PgChangeWatch final : public ChangeWatch {
public:
    // `listed`: the id (and text) of the rows whose ids are in the array $1;
    // `piece`: of at most PieceRows rows with ids above $1, in id order;
    // `triggerWorks`: whether the trigger is there and fires for us.
    PgChangeWatch(PgConnection& connection, const QString& channel, QString listed, QString piece,
                  std::function<bool()> triggerWorks, std::function<void()> changed);

    static constexpr int PieceRows = 50000;
    static constexpr std::chrono::seconds CompareEvery {30};

    void collect(Deliver deliver) override;
    QString notice() const override;

private:
    void noticesArrived();
    void checkTrigger();
    void compareAll();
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
    std::function<bool()> m_triggerWorks;
    QTimer m_comparing; // runs while the trigger is lost
};

} // namespace data
