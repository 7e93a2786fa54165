#pragma once

#include "FieldDef.h"

#include <QList>
#include <QString>

namespace data {
class PgConnection;
}

namespace customer {

// Moves a data folder's Veri.db and Ayar.db onto the empty tables veri and
// ayar of a server, inside the caller's transaction, and compares both sides:
// the rows and a checksum of every column, each value as the file stores it,
// tied to its row's key. A value the server cannot hold as it stands
// (MoveValue) refuses the move, or is carried mended when asked for, and
// shows in its column's checksum either way. Ids are kept and the id sequence set past the
// highest one. The rows go by one binary COPY per table, without the
// counter's time limit on a statement; the file's checksums are taken on the
// way, the server's in one pass over its table. The files are only read.
class ServerMove {
public:
    // What one side holds of one table.
    struct Tally {
        qint64 rows = 0;
        QList<QByteArray> checksums; // one per stored column, hex
        bool operator==(const Tally&) const = default;
    };
    struct Comparison {
        QString table;
        QStringList columns;
        Tally file; // what the file stores
        Tally carried; // what was sent: the same, but for the values mended
        Tally server;
    };
    struct Outcome {
        QList<Comparison> tables;
        QStringList mended; // each value carried mended: where, as stored, as sent, and why
    };

    // `mend`: values that do not fit are carried mended and listed. Without
    // it, throws data::DatabaseError listing every such value once both files
    // were read. Throws it too when a file cannot be read or a row is refused
    // by the server.
    static Outcome run(data::PgConnection& server, const QString& folder, bool mend = false);
    // What the server holds now of `table` (named as in the file), tallied as run() does.
    static Tally serverTally(data::PgConnection& server, const QString& table, const QList<data::FieldDef>& fields);
};

} // namespace customer
