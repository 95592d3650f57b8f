#pragma once

#include <QString>

struct sqlite3;

namespace db {
class SqliteConnection;
}

namespace suite {

// Creates the suite's objects in an empty SQLite database: tables and indexes,
// views, triggers and the sequences of talvo_mat. The scripts are SQLite's dialect
// with the adapter's mapped names (schema__object); the sequences go through the
// Oracle built-ins (CREATE SEQUENCE), so NEXTVAL finds them where it looks.
class SuiteSchema {
public:
    struct SequenceStarts {
        qint64 lot = 1;
        qint64 request = 1;
        qint64 attachment = 1;
        qint64 requestKey = 1;  // ID_SOLICITACAO_COMPRA
    };

    static void createTables(sqlite3* handle);     // tables, indexes and views
    static void createTriggers(sqlite3* handle);   // after any bulk load: they call server functions
    static void createSequences(db::SqliteConnection& connection, const SequenceStarts& starts);
    static void createSessionTables(sqlite3* handle);  // TEMP tables, private to one connection
    // Whether the file was made before the request key came from its sequence: its
    // key is then the highest in use plus one, which gives a deleted request's key
    // again. Only talvo-admin upgrade changes that (SchemaUpgrade, taking such a file
    // as version 1): a program that opens a database never changes its schema.
    static bool hasRequestKeyWithoutSequence(sqlite3* handle);
    // The sequence (starting after the highest key in use) and the trigger that takes
    // from it, in the caller's transaction.
    static void moveRequestKeyToSequence(db::SqliteConnection& connection);

    static QString script(const QString& name);    // ":/suite/sql/<name>.sql"
};

} // namespace suite
