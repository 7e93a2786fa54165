#pragma once

#include "ChangeWatch.h"
#include "DatabaseError.h"
#include "FieldDef.h"
#include "WriteRefused.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace data {

class RowIndex;

// The rows one read returns, walked forward. Values are read by 0-based
// column of the read; text is UTF-8 and stays valid until the next step.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual bool step() = 0; // true: a row is ready; false: done
    virtual void reset() = 0; // lets go of what the read holds; ready to run again
    virtual qint64 id(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    virtual const char* text(int column) const = 0; // null for NULL
    virtual int bytes(int column) const = 0; // of text(), which must be asked first
    virtual QVariant value(int column, FieldKind kind) const = 0; // invalid for NULL
};

// What an update or delete guarded against changes made elsewhere found.
struct GuardedWrite {
    enum class Outcome {
        Done, // written (or deleted)
        ChangedElsewhere, // nothing written: `fields` were changed by someone else since the row was read
        Gone, // the row read is not stored any more: deleted elsewhere
        Refused, // nothing written: the row is stored, but the store did not let the write through
    };
    Outcome outcome = Outcome::Done;
    std::vector<int> fields;
    // Done (update): the row as stored now, the other columns as someone
    // else may have left them; ChangedElsewhere: the row as stored now.
    QList<QVariant> row;
    WriteRefused::Reason refusal = WriteRefused::Reason::Skipped; // why, when Refused
};

// One table where its rows are kept (a file, a server): the check of its
// columns when it opens, the reads and the writes by row id. Every write is
// one committed transaction. An update or delete reads its row and writes in
// the same transaction, with the row locked against other writers, so that
// no change made elsewhere since the row was read is written over unseen.
// Every failure throws DatabaseError.
class TableStore {
public:
    virtual ~TableStore() = default;

    // Every row in id order (at most `limit` of them; 0: no limit): the id,
    // then the text of `textField` (-1: none).
    virtual std::unique_ptr<RowReader> selectIds(int textField, int limit) = 0;
    // The same for the last `limit` rows, still in id order.
    virtual std::unique_ptr<RowReader> selectLastIds(int textField, int limit) = 0;
    // Reads what selectIds(textField) reads into an index, over a read-only
    // connection of its own that it opens and closes: it may run on another
    // thread while the table goes on being used, and holds nothing of the
    // store. It stops early, with what it read, once the flag is set.
    using ListRead = std::function<void(RowIndex& into, const std::atomic<bool>& stopping)>;
    virtual ListRead listReadApart(int textField) const = 0;
    // The stored values of one row into `values` (one per field, calculated
    // ones left as they are); false when no row has that id.
    virtual bool readRow(qint64 id, QList<QVariant>& values) = 0;
    // The same for the row at `position` of the rows `rows` shows, read to
    // show it (a card after a move). A store across a network may read its
    // neighbours with it, and serve them from that read until any change to
    // the table is announced or written here.
    virtual bool readShown(const RowIndex& rows, int position, QList<QVariant>& values);
    // One column of the rows with ids from `firstId` to `lastId`, in id order:
    // id, value. The reader belongs to the store and serves the next call too.
    virtual RowReader& selectColumn(int field, qint64 firstId, qint64 lastId) = 0;

    // Stores `values` as a new row and returns its id; `values` then hold
    // what was stored (a server's trigger may change a value), a large
    // picture left as written. Throws WriteRefused when no row was stored.
    virtual qint64 insertRow(QList<QVariant>& values) = 0;
    // Writes the fields marked in `changed` from `values`, provided each
    // still holds its value in `original` (or already the one written); the
    // other columns keep what is stored, whoever wrote it. Refused when the
    // row is still stored but was not written, or may be read but not locked
    // to be written.
    GuardedWrite updateRow(qint64 id, const QList<QVariant>& original, const QList<QVariant>& values,
                           const std::vector<bool>& changed);
    // Deletes the row, provided every stored field still holds its value in
    // `original`; without `original`, whatever it holds. A row already gone
    // is Gone, and nothing is written; a row the store did not delete is
    // Refused.
    GuardedWrite deleteRow(qint64 id, const QList<QVariant>* original);

    // Starts watching for changes other programs commit; `changed` is called
    // from the event loop when there are some. `rows` is the list the table
    // holds, with the text of `textField` (-1: none); the watch reads it.
    virtual std::unique_ptr<ChangeWatch> watch(int textField, RowIndex& rows, std::function<void()> changed) = 0;

    // What the user is to be told of a change the store made to itself when
    // it opened (in Turkish), or nothing.
    virtual QString notice() const { return {}; }

    // "<action> '<where>': <cause>": the message a failed read or write shows.
    virtual DatabaseError failure(const QString& action, const DatabaseError& cause) const = 0;

protected:
    // The last `limit` rows of `listSelect`, a select of every row ordered
    // by `idColumn`, in the same order.
    static QString lastRowsOf(const QString& listSelect, const QString& idColumn, int limit);

    // Runs `work` in one transaction in which a row read by readLocked stays
    // as read until the commit; a failure says what `action` was refused.
    virtual void inWriteTransaction(const QString& action, const std::function<void()>& work) = 0;
    // False when the row read earlier under that id is not there to be
    // locked: gone, another row under its id, or not to be written by us.
    virtual bool readLocked(qint64 id, QList<QVariant>& values) = 0;
    // Whether the row read earlier under that id is still stored, as a plain
    // read sees it: tells a row gone from one not let through.
    virtual bool stillStored(qint64 id) = 0;
    // Only after readLocked found the row in the same transaction. `row`
    // holds the row with `values` written; a store that may change what is
    // written puts in what it stored (a large picture may be left as
    // written). False when no row was written.
    virtual bool writeFields(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed,
                             QList<QVariant>& row) = 0;
    // False when no row was deleted.
    virtual bool removeRow(qint64 id) = 0;

private:
    // Reads the row in the transaction and lists the fields whose stored
    // value differs from `original` and `counts` as a conflict.
    GuardedWrite compareLocked(qint64 id, const QList<QVariant>& original,
                               const std::function<bool(const QList<QVariant>&, int)>& counts);
    // The outcome of a write that did not happen to the row of `id`.
    void notWritten(qint64 id, GuardedWrite& write, WriteRefused::Reason reason);
};

} // namespace data
