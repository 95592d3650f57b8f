#pragma once

namespace db {

class SqliteConnection;

// Registers on a new SQLite connection what Oracle has built in and the adapter's
// translations call: the DUAL table, SYSDATE, USER, sequences (NEXTVAL/CURRVAL over
// the table oracle_sequences, created on demand, and CREATE SEQUENCE), SET ROLE,
// and the date, number and text functions.
//
// Names the translations use: oracle_user, oracle_nextval, oracle_currval,
// oracle_trunc_date, oracle_round_date, oracle_to_char_date (month and day names in
// the session's date language, oracle_set_date_language), oracle_to_char_number,
// oracle_to_date, oracle_add_months, oracle_last_day, oracle_months_between,
// oracle_rpad, oracle_lpad, oracle_substr, oracle_instr, oracle_translate,
// oracle_trim, oracle_concat, oracle_initcap, oracle_listagg (aggregate), and the
// numbers of OracleNumberBuiltins.h; upper and lower are
// replaced by versions that know accented letters. set_role(role, password) fails
// with ORA-01924 until the suite registers its own (registerFunction("set_role", 2, ...)).
// The schemas of tables already in the file (talvo__x) are registered too.
void registerOracleBuiltins(SqliteConnection& connection);

} // namespace db
