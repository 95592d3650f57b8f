/*
 * Gives a SQLite connection the DUAL view and a function returning its user name, both registered
 * per connection.
 */
#include "db/OracleBuiltins.h"

#include "db/SqliteConnection.h"

#include <sqlite3.h>

namespace db {

namespace {

void userFunction(sqlite3_context* context, int, sqlite3_value**)
{
    auto* connection = static_cast<SqliteConnection*>(sqlite3_user_data(context));
    const QByteArray name = connection->userName().toUpper().toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since name is gone when this function returns.
    sqlite3_result_text(context, name.constData(), int(name.size()), SQLITE_TRANSIENT);
}

void addFunction(SqliteConnection& connection, const char* name, int nArgs,
                 void (*function)(sqlite3_context*, int, sqlite3_value**), bool deterministic)
{
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    // The connection's address goes in as user data with no destructor, so the SqliteConnection
    // must stay at that address for as long as SQL can call the function.
    const int rc = sqlite3_create_function_v2(connection.raw(), name, nArgs, flags, &connection, function, nullptr,
                                              nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw connection.error(rc);
}

} // namespace

void registerOracleBuiltins(SqliteConnection& connection)
{
    // A temporary view: every connection has its own DUAL and the file is not written.
    connection.execNative("CREATE TEMP VIEW IF NOT EXISTS dual AS SELECT 'X' AS dummy");
    addFunction(connection, "oracle_user", 0, userFunction, true);
}

} // namespace db
