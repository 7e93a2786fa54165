/*
 * Points a data folder at a server once its tables have passed every check. join() reads the
 * folder's present choice, has check() test both tables, and only then writes the file, so a
 * failed check leaves the folder as it was. For each table, check() asks whether it exists, then
 * about its shape, then about the login's rights.
 */
#include "ServerJoin.h"

#include "Messages.h"
#include "PgAddress.h"
#include "PgConnection.h"
#include "PgTable.h"
#include "ServerChoice.h"
#include "Store.h"
#include "TableSource.h"

#include <QStringList>

namespace customer::ServerJoin {

using data::DatabaseError;

namespace {

// What a counter does to a table: reads it, adds, changes and deletes cards.
const QStringList everydayRights {QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                  QStringLiteral("DELETE")};

void requireTable(data::PgConnection& server, const QString& table)
{
    data::PgParams name;
    name.add(table, data::FieldKind::String);
    // to_regclass gives NULL for an unknown name where a cast would raise an error, so a missing
    // table arrives as an ordinary "f" row and gets its own message.
    data::PgResult found = server.exec(QStringLiteral("SELECT to_regclass($1) IS NOT NULL"), name);
    if (!found.step() || qstrcmp(found.text(0), "t") != 0)
        throw DatabaseError(support::Messages::tableMissing(table));
}

// has_table_privilege answers for one right at a time: given several, it
// tells whether any of them is held.
void requireRights(data::PgConnection& server, const QString& table)
{
    // Gathered over all the rights before throwing, so the user can have them granted in one go.
    QStringList missing;
    for (const QString& right : everydayRights) {
        data::PgParams asked;
        asked.add(table, data::FieldKind::String);
        asked.add(right, data::FieldKind::String);
        data::PgResult held = server.exec(QStringLiteral("SELECT has_table_privilege(to_regclass($1), $2)"), asked);
        if (!held.step() || qstrcmp(held.text(0), "t") != 0)
            missing << right;
    }
    if (missing.isEmpty())
        return;
    data::PgResult user = server.exec(QStringLiteral("SELECT current_user"));
    user.step();
    throw DatabaseError(support::Messages::tableRightsMissing(table, QString::fromUtf8(user.text(0)),
                                                              missing.join(QStringLiteral(", "))));
}

void check(const QString& address, const QString& password)
{
    data::PgConnection server(address, password);
    const data::TableSource source = data::TableSource::server(address, password);
    for (const auto& [table, fields] :
         {std::pair {Store::VeriTable, Store::veriFields()}, std::pair {Store::AyarTable, Store::ayarFields()}}) {
        const QString serverTable = data::PgTable::serverName(table);
        // Existence comes first: to requireRights() a table that is not there would look like one
        // on which every right is missing.
        requireTable(server, serverTable);
        // The result is not kept; the call stands here for the checks made on opening.
        source.open(table, data::FieldSet(fields, {}));
        requireRights(server, serverTable);
    }
}

} // namespace

std::optional<QString> join(const QString& address, const QString& folder, const QString& password)
{
    // Read before the server is contacted and outside the try block, so an unusable existing file
    // is reported in its own words, not as a failure to join.
    const std::optional<QString> previous = ServerChoice::serverAddress(folder);
    try {
        check(address, password);
    } catch (const data::PasswordNeeded&) {
        // Rethrown as it is, because the handler below builds a new DatabaseError and the caller
        // could no longer tell that a password is wanted.
        throw; // the program asks for the password and tries again
    } catch (const DatabaseError& e) {
        throw DatabaseError(support::Messages::cannotJoin(data::PgAddress::displayName(address), e.message()));
    }
    // With no earlier file, write() is used because it refuses one that has appeared since the
    // read above; replace() would overwrite it.
    if (!previous) {
        ServerChoice::write(folder, address);
        return std::nullopt;
    }
    ServerChoice::replace(folder, address);
    return data::PgAddress::displayName(*previous);
}

} // namespace customer::ServerJoin
