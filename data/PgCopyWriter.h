#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>

#include <optional>

namespace data {

class PgConnection;

// Rows sent to the server by one COPY ... FROM STDIN in its binary form: many
// rows per message instead of one statement per row, and each value as the
// bytes the server keeps (binaryForm), so nothing is escaped on this side or
// parsed on the server's, and no value is ever read as SQL or as a delimiter.
// A writer destroyed before finish() (a throw on the way) ends the copy as
// failed.
class PgCopyWriter {
public:
    // `sql`: a COPY table (columns) FROM STDIN (FORMAT binary) of `columns`
    // columns; nothing in it comes from the user.
    PgCopyWriter(PgConnection& connection, const QString& sql, int columns);
    ~PgCopyWriter();
    PgCopyWriter(const PgCopyWriter&) = delete;
    PgCopyWriter& operator=(const PgCopyWriter&) = delete;

    // A value of `kind` as the server's send function of its column writes
    // it (int8send, float8send, date_send, boolsend, textsend in UTF-8, a
    // bytea as it is); a null or unreadable value gives nothing.
    static std::optional<QByteArray> binaryForm(const QVariant& value, FieldKind kind);

    // The next value of the current row in its binary form (nullopt: NULL),
    // then endRow().
    void add(std::optional<QByteArrayView> binary);
    void endRow();
    // Sends what is left and ends the copy; throws what the server refused.
    void finish();

private:
    void appendNumber(quint32 value, int bytes);

    PgConnection& m_connection;
    const int m_columns;
    QByteArray m_pending;
    bool m_rowStarted = false;
    bool m_finished = false;
};

} // namespace data
