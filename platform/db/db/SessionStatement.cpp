/*
 * Runs a statement through a temporary query on the database's connection, then gives its text and
 * parameters to that connection to keep.
 */
#include "db/SessionStatement.h"

#include "db/Database.h"
#include "db/NativeConnection.h"
#include "db/Query.h"

namespace db {

void runSessionStatement(Database& database, const QString& sql, const QVariantMap& params)
{
    Query query(database.connectionName());
    query.setSessionName(database.sessionName());
    query.sql().setText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.paramByName(it.key()).setValue(it.value());
    query.execSql();
    // Reached only when execSql() did not throw, so a failed statement is not kept.
    database.native().keepSessionStatement(sql, params);
}

} // namespace db
