#pragma once

struct sqlite3;

namespace db {
class SqliteConnection;
}

namespace suite {

// Puts the suite's server side on the embedded engine: once per process, install()
// adds a connection hook to the SQLite driver. On every connection to a database
// that holds the suite, the hook registers the schemas, refuses users the suite
// does not know, creates the session tables and registers the server functions and
// packages. Other database files are left as they are.
class SuiteInstaller {
public:
    static void install();
    static void prepareConnection(db::SqliteConnection& connection);
    static bool isSuiteDatabase(sqlite3* handle);
    static void registerSchemas(db::SqliteConnection& connection);
    // The foreign keys, the session tables, the server functions and packages: what
    // the hook gives a user's connection after the log-in check. The administration
    // tool, which opens a file as its owner and not as a suite user, calls it itself.
    static void registerServerSide(db::SqliteConnection& connection);
};

} // namespace suite
