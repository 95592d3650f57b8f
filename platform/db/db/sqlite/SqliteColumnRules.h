#pragma once

#include <QString>

struct sqlite3;

namespace db {

// Makes a table's declared Oracle sizes hold on SQLite, which would store any value
// in any column: a text longer than its VARCHAR2(n) or CHAR(n) fails with
// ORA-12899, a number too large for its NUMBER(p,s) with ORA-01438, and a number is
// kept rounded to its column's scale (half away from zero), as Oracle stores it.
//
// Triggers, made from the declared types (PRAGMA table_info), do it: whichever way a
// row is written (the engine, a raw script, the demo generator), the database refuses
// what Oracle refuses. A CHECK constraint could refuse but not round, and cannot be
// added to an existing table. Names: columnRuleTriggers() of OracleToSqlite.h. The
// triggers call the oracle_fit_* and oracle_round_number functions, so the file is
// written by connections of this driver only.
class SqliteColumnRules {
public:
    static void install(sqlite3* handle, const QString& table);  // (re)makes one table's triggers
    static void installAll(sqlite3* handle);                     // every table of the main schema
};

} // namespace db
