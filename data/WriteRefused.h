#pragma once

#include "DatabaseError.h"

namespace data {

// A write the store did not carry out although no error was raised: a rule
// or trigger of the server skipped it, or the user may read the row but not
// change it. Nothing was written; a post stays in Edit or Insert with what
// the user typed, and a deleted row stays on the list. The message is in
// Turkish, for the user.
class WriteRefused : public DatabaseError {
public:
    enum class Reason {
        Skipped, // the server took the statement and wrote no row
        NotAllowed, // the row is there to read, but not to change
    };

    static WriteRefused save(Reason reason);
    static WriteRefused remove(Reason reason);

private:
    explicit WriteRefused(const QString& message) : DatabaseError(message) {}
};

} // namespace data
