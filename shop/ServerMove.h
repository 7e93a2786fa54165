#pragma once

#include <QList>
#include <QString>

namespace data {
class PgConnection;
}

namespace customer {

// Moves a data folder's Veri.db and Ayar.db onto the empty tables veri and
// ayar of a server, inside the caller's transaction, and compares both sides:
// the rows and a checksum of every column, each value as the program reads
// it. Ids are kept and the id sequence set past the highest one. The rows go
// by COPY, many to a message, without the counter's time limit on a
// statement. The files are only read.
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
};

} // namespace customer
