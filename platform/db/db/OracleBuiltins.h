#pragma once

namespace db {

class SqliteConnection;

// Registers on a new SQLite connection what Oracle has built in and the adapter's
// translations call: the DUAL table, SYSDATE, USER, sequences (NEXTVAL/CURRVAL over
// the table oracle_sequences, created on demand, and CREATE SEQUENCE), SET ROLE,
// and the date, number and text functions.
void registerOracleBuiltins(SqliteConnection& connection);

} // namespace db
