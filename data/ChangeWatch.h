#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace data {

// One row of the list as it is stored now: its id and the raw UTF-8 of its
// filter column (empty for a table without one).
struct ListedRow {
    qint64 id = 0;
    QByteArray text;
};

// Every row stored now with an id from `firstId` to `lastId`, in id order;
// none when all rows of the span were deleted.
struct StoredSpan {
    qint64 firstId = 0;
    qint64 lastId = 0;
    std::vector<ListedRow> rows;
};

// Notices that another program (another counter) committed a change to the
// table, and tells which spans of the list it changed, without reading the
// whole list on the GUI thread. One kind per engine; nothing above the store
// knows which.
class ChangeWatch {
public:
    using Deliver = std::function<void(std::vector<StoredSpan>)>;

    virtual ~ChangeWatch() = default;

    // Asks for the spans whose stored rows may differ from what the table
    // holds; `deliver` is called once, now or later on this thread, with
    // them (none when only other columns changed). A request while another
    // runs is served by a later delivery.
    virtual void collect(Deliver deliver) = 0;
    // What the user is to be told while changes made elsewhere cannot be
    // heard of as they come (in Turkish), or nothing.
    virtual QString notice() const { return {}; }
};

} // namespace data
