#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace data {

class PgConnection;

// Rows sent to the server by one COPY ... FROM STDIN in its text form: many
// rows per message instead of one statement per row. Values come as the
// server's text form of their kind (PgValues::toWire) and are escaped for
// COPY, so no value is ever read as SQL or as a delimiter. A writer destroyed before
// finish() (a throw on the way) ends the copy as failed.
class PgCopyWriter {
public:
    // `sql`: a COPY table (columns) FROM STDIN; nothing in it comes from the user.
    PgCopyWriter(PgConnection& connection, const QString& sql);
    ~PgCopyWriter();
    PgCopyWriter(const PgCopyWriter&) = delete;
    PgCopyWriter& operator=(const PgCopyWriter&) = delete;

    // The next value of the current row (nullopt: NULL), then endRow().
    void add(std::optional<QByteArrayView> wire, FieldKind kind);
    void endRow();
    // Sends what is left and ends the copy; throws what the server refused.
    void finish();

private:
    void appendEscaped(QByteArrayView bytes);

    PgConnection& m_connection;
    QByteArray m_pending;
    bool m_rowStarted = false;
    bool m_finished = false;
};

} // namespace data
