#pragma once

#include "ChangeWatch.h"
#include "DatabaseError.h"
#include "FieldDef.h"

#include <QList>
#include <QString>
#include <QVariant>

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

// One table where its rows are kept (a file, a server): the check of its
// columns when it opens, the reads and the writes by row id. Every write is
// one committed transaction, and an update or delete that finds no row with
// its id is refused and changes nothing. Every failure throws DatabaseError.
class TableStore {
public:
    virtual ~TableStore() = default;

    // Every row in id order: the id, then the text of `textField` (-1: none).
    virtual std::unique_ptr<RowReader> selectIds(int textField) = 0;
    // The stored values of one row into `values` (one per field, calculated
    // ones left as they are); false when no row has that id.
    virtual bool readRow(qint64 id, QList<QVariant>& values) = 0;
    // One column of the rows with ids from `firstId` to `lastId`, in id order:
    // id, value. The reader belongs to the store and serves the next call too.
    virtual RowReader& selectColumn(int field, qint64 firstId, qint64 lastId) = 0;

    virtual qint64 insertRow(const QList<QVariant>& values) = 0;
    virtual void updateRow(qint64 id, const QList<QVariant>& values, const std::vector<bool>& changed) = 0;
    virtual void deleteRow(qint64 id) = 0;

    // Starts watching for changes other programs commit; `changed` is called
    // from the event loop when there are some. `rows` is the list the table
    // holds, with the text of `textField` (-1: none); the watch reads it.
    virtual std::unique_ptr<ChangeWatch> watch(int textField, RowIndex& rows, std::function<void()> changed) = 0;

    // "<action> '<where>': <cause>": the message a failed read or write shows.
    virtual DatabaseError failure(const QString& action, const DatabaseError& cause) const = 0;
};

// Why an update or delete that found no row with its id was refused: another
// program deleted the row (or changed its id) since it was read.
DatabaseError rowChangedElsewhere();

} // namespace data
