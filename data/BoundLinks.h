#pragma once

#include "DataLink.h"

#include <QList>

#include <functional>

namespace data {

// The controls bound to one table and when they hear of it: not at all while
// they are suspended (a walk over the rows), and not halfway through a round
// in which every control writes its pending text.
class BoundLinks {
public:
    // Called with every telling of the controls, for the table's own signals.
    BoundLinks(std::function<void()> rowsChanged, std::function<void()> currentChanged);

    void add(DataLink* link);
    void remove(DataLink* link);

    void suspend(); // nests
    // True when this ends the last suspension: the caller then refreshes
    // what it cached and calls catchUp().
    bool resume();
    bool suspended() const { return m_suspended > 0; }
    // What was missed while suspended: the rows if they changed, then the state.
    void catchUp();

    void rowsChanged();
    // A control whose refresh throws (its row cannot be read) stops the round;
    // every control is then told again, so that none goes on showing the row
    // before, and the failure is passed on.
    void recordChanged();
    void stateChanged();

    // Every control writes before any is told of the new values, so that a
    // refresh cannot overwrite a control's text before it has been written.
    void writePending();

private:
    std::function<void()> m_rowsChanged;
    std::function<void()> m_currentChanged;
    QList<DataLink*> m_links;
    int m_suspended = 0;
    bool m_rowsChangedWhileSuspended = false;
    int m_writing = 0;
    bool m_recordChangedWhileWriting = false;
};

} // namespace data
