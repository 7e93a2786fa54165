#pragma once

namespace data {

// A bound control's tie to a table. The table calls these on its own thread
// of control, not through queued signals, so an exception from updateData
// reaches the caller of post / move.
class DataLink {
public:
    virtual ~DataLink() = default;
    // The current row, its values or the table's state changed.
    virtual void recordChanged() = 0;
    // Write the control's pending text into the row; throw DatabaseError when
    // the column rejects it (the control keeps the focus and selects its text).
    virtual void updateData() {}
    // The table's state changed (Browse / Edit / Insert).
    virtual void stateChanged() {}
};

} // namespace data
