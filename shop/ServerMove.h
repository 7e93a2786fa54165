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
// the rows and a checksum of every column, each value as the program reads
// it, tied to its row's key. Ids are kept and the id sequence set past the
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
        Tally file;
        Tally server;
    };

    // Throws data::DatabaseError when a file cannot be read or a row is
    // refused by the server (a text longer than its column, say).
    static QList<Comparison> run(data::PgConnection& server, const QString& folder);
    // What the server holds now of `table` (named as in the file), tallied as run() does.
    static Tally serverTally(data::PgConnection& server, const QString& table, const QList<data::FieldDef>& fields);
};

} // namespace customer
