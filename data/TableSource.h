#pragma once

#include "FieldSet.h"
#include "TableStore.h"

#include <QString>

#include <memory>

namespace data {

// Where a table's rows are kept: a SQLite file, or a PostgreSQL server named
// by a libpq connection string or URI. Nothing above the store knows which.
class TableSource {
public:
    static TableSource file(QString path);
    // `password`: the one the user gave when the server asked for it (see
    // PasswordNeeded); it is kept in memory only.
    static TableSource server(QString address, QString password = {});

    bool onServer() const { return m_onServer; }
    // The file's path, or the server's address.
    const QString& location() const { return m_location; }
    const QString& password() const { return m_password; }

    // Opens one table, checked against `fields`; throws DatabaseError.
    std::unique_ptr<TableStore> open(const QString& tableName, const FieldSet& fields) const;

private:
    TableSource(bool onServer, QString location, QString password)
        : m_onServer(onServer)
        , m_location(std::move(location))
        , m_password(std::move(password))
    {
    }

    bool m_onServer;
    QString m_location;
    QString m_password;
};

} // namespace data
