#pragma once

namespace db {

class SqliteConnection;

// Oracle's NUMBER arithmetic as SQLite functions, exact in decimal (see db/Decimal.h
// for how a number is carried): oracle_add, oracle_sub, oracle_mul, oracle_div
// (ORA-01476 on a zero divisor; 7 / 2 is 3.5 whatever the operands' types),
// oracle_round_number and oracle_trunc_number (negative places too), oracle_mod,
// oracle_remainder, oracle_sign, oracle_floor, oracle_ceil, oracle_power,
// oracle_sqrt, oracle_exp, oracle_ln, oracle_log, oracle_to_number (ORA-01722), the
// aggregates (and window functions) oracle_sum and oracle_avg, and the checks the
// adapter writes into a table's columns: oracle_fit_text (ORA-12899) and
// oracle_fit_number (ORA-01438, after rounding to the column's scale); and
// oracle_cast_number, CAST AS NUMBER(p,s): rounded to s, ORA-01438 when too large.
// Text operands are read as numbers, as Oracle converts them; text that is not a
// number fails with ORA-01722.
void registerOracleNumberBuiltins(SqliteConnection& connection);

} // namespace db
