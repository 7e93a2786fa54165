#pragma once

#include "TableStore.h"

#include <string>
#include <vector>

namespace data {

class PgConnection;

// The rows of a COPY ... TO STDOUT, read one line at a time as the server
// sends them: the fastest way to fetch a whole column, and one that never
// holds more than a row in memory on this side. The connection serves nothing
// else until every row is read or the reader is reset.
class PgCopyReader final : public RowReader {
public:
    // `sql`: a COPY (SELECT ...) TO STDOUT; nothing in it comes from the user.
    PgCopyReader(PgConnection& connection, const QString& sql);
    ~PgCopyReader() override;
    PgCopyReader(const PgCopyReader&) = delete;
    PgCopyReader& operator=(const PgCopyReader&) = delete;

    bool step() override;
    void reset() override; // reads what is left, so the connection is free again
    qint64 id(int column) const override;
    bool isNull(int column) const override;
    const char* text(int column) const override;
    int bytes(int column) const override;
    QVariant value(int column, FieldKind kind) const override;

private:
    void split(const char* line, int length);
    void addField(const char* field, int size);
    void finish();

    PgConnection& m_connection;
    bool m_done = false;
    std::string m_line; // the current row's fields, each ending in '\0'
    std::vector<int> m_start; // where each field begins in m_line; -1 for NULL
    std::vector<int> m_length;
};

} // namespace data
