/*
 * Gives a SQLite connection Oracle's number arithmetic as SQL functions, computed on Decimal
 * instead of on SQLite's own doubles, with Oracle's error numbers when an operand is refused.
 * Arguments are turned into Decimal by decimalOf, worked on in a small body, and handed back by
 * resultDecimal as INTEGER or REAL. Most functions run that body through numeric, which settles
 * NULL first; the size checks and the number conversion use guarded directly because they treat
 * NULL or numbers in their own way. Powers with large or fractional exponents, roots, logarithms
 * and exponentials go through double. Sums and averages share one running state per group, kept on
 * the heap between SQLite's calls.
 */
#include "db/sqlite/OracleNumberBuiltins.h"

#include "db/Decimal.h"
#include "db/sqlite/OracleBuiltinSupport.h"

#include <algorithm>
#include <cmath>

namespace db {

namespace {

using namespace builtins;

// Pads the code to five digits, so 1722 reads ORA-01722, while the DbError itself carries the
// plain number 1722. The text is filled in last, so a percent sign inside it is not taken for
// another placeholder.
DbError oracleError(int code, const QString& text, ErrorCategory category = ErrorCategory::Other)
{
    return DbError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(text), category, code);
}

DbError invalidNumber()
{
    return oracleError(1722, QStringLiteral("invalid number"));
}

DbError divisorIsZero()
{
    return oracleError(1476, QStringLiteral("divisor is equal to zero"));
}

DbError outOfRange(const Decimal& argument)
{
    return oracleError(1428, QStringLiteral("argument '%1' is out of range").arg(argument.oracleText()));
}

// A value read as Oracle reads an operand of arithmetic: text converted, or ORA-01722.
Decimal decimalOf(sqlite3_value* v)
{
    // Goes by the type SQLite stored, not by the declared column type: text such as '12.5' is
    // parsed, and integers never pass through a double.
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Decimal::fromInteger(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Decimal::fromDouble(sqlite3_value_double(v));
    default:
        if (const auto parsed = Decimal::parse(textOf(v)))
            return *parsed;
        throw invalidNumber();
    }
}

// A fractional count of places is cut, not rounded: 2.7 means 2. The clamp keeps the later
// conversion to int in range; negative counts stay allowed.
int placesOf(sqlite3_value* v)
{
    const auto places = decimalOf(v).truncated(0).toInteger().value_or(0);
    return int(std::clamp<qint64>(places, -200, 200));
}

// Whole results go back as INTEGER, the rest as the REAL of their 15 significant digits.
void resultDecimal(sqlite3_context* context, const Decimal& value)
{
    if (const auto whole = value.toInteger())
        sqlite3_result_int64(context, *whole);
    else
        sqlite3_result_double(context, value.toDouble());
}

bool anyNull(int argc, Args argv)
{
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return true;
    }
    return false;
}

// A function of decimals: null in, null out; errors become the statement's.
template <typename Body>
void numeric(sqlite3_context* context, int argc, Args argv, Body body)
{
    guarded(context, [&] {
        // NULL is settled before the body runs, so bodies may read their arguments without
        // checking. It also decides precedence: NULL divided by 0 is NULL, not ORA-01476.
        if (anyNull(argc, argv))
            return sqlite3_result_null(context);
        resultDecimal(context, body());
    });
}

// --- arithmetic ----------------------------------------------------------------------

void addFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]) + decimalOf(argv[1]); });
}

void subtractFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]) - decimalOf(argv[1]); });
}

void multiplyFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]) * decimalOf(argv[1]); });
}

void divideFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        // The divisor is read and tested before the dividend, so a non-numeric text divided by 0
        // reports ORA-01476 rather than ORA-01722.
        const Decimal divisor = decimalOf(argv[1]);
        if (divisor.isZero())
            throw divisorIsZero();
        return decimalOf(argv[0]).dividedBy(divisor);
    });
}

void roundFunction(sqlite3_context* context, int argc, Args argv)
{
    // argv[1] exists only in the two-argument form, so argc must be tested before it is read; the
    // short form rounds to a whole number.
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]).rounded(argc > 1 ? placesOf(argv[1]) : 0); });
}

void truncFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]).truncated(argc > 1 ? placesOf(argv[1]) : 0); });
}

// MOD keeps the dividend's sign and gives the dividend back for a zero divisor.
void modFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const Decimal dividend = decimalOf(argv[0]);
        const Decimal divisor = decimalOf(argv[1]);
        return divisor.isZero() ? dividend : dividend.modulo(divisor);
    });
}

// REMAINDER rounds the quotient to the nearest integer, an exact half to the even one.
void remainderFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const Decimal dividend = decimalOf(argv[0]);
        const Decimal divisor = decimalOf(argv[1]);
        if (divisor.isZero())
            throw divisorIsZero();
        // Starts from the MOD result and corrects it by one divisor where the quotient should have
        // been rounded away from zero. For 11 and 4 the rest is 3; twice that, 6, exceeds 4, so
        // the result is 3 - 4 = -1.
        Decimal rest = dividend.modulo(divisor);
        const Decimal twice = rest + rest;
        const Decimal magnitude = divisor.sign() < 0 ? -divisor : divisor;
        // Compares twice the rest with the divisor, both without sign, which finds the half
        // without a division: positive is past the half, 0 is exactly on it.
        const int side = (twice.sign() < 0 ? -twice : twice).compare(magnitude);
        // The truncated quotient matters only on an exact half. For 5 and 2 it is 2, even, and the
        // rest 1 stays; for 7 and 2 it is 3, odd, and the rest becomes 1 - 2 = -1.
        const qint64 quotient = (dividend - rest).dividedBy(divisor).toInteger().value_or(0);
        // The correction must move the rest across zero: with equal signs the divisor is
        // subtracted, with opposite signs added. For -11 and 4 the rest -3 becomes 1.
        if (side > 0 || (side == 0 && quotient % 2 != 0))
            rest = rest.sign() == divisor.sign() ? rest - divisor : rest + divisor;
        return rest;
    });
}

void signFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return Decimal::fromInteger(decimalOf(argv[0]).sign()); });
}

void floorFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]).floor(); });
}

void ceilFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return decimalOf(argv[0]).ceil(); });
}

// Multiplies by repeated squaring, one step for each binary digit of the exponent. For 5, binary
// 101, the result takes the base, skips its square and takes its fourth power. A zero exponent
// leaves 1, whatever the base.
Decimal wholePower(Decimal base, qint64 exponent)
{
    Decimal result = Decimal::fromInteger(1);
    for (qint64 e = exponent < 0 ? -exponent : exponent; e > 0; e >>= 1) {
        if (e & 1)
            result = result * base;
        base = base * base;
    }
    if (exponent >= 0)
        return result;
    // A negative exponent is the reciprocal of the positive power, so POWER(2, -2) is 1 / 4 =
    // 0.25. A zero base has no reciprocal and must be refused before the division.
    if (result.isZero())
        throw divisorIsZero();
    return Decimal::fromInteger(1).dividedBy(result);
}

// A whole exponent is computed exactly (POWER(1.1, 2) is 1.21); a fractional one
// of a negative base has no real result (ORA-01428).
void powerFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const Decimal base = decimalOf(argv[0]);
        const Decimal exponent = decimalOf(argv[1]);
        const auto whole = exponent.toInteger();
        // The limit keeps the squaring loop to at most ten rounds, as 1000 is below 1024. Other
        // exponents fall through to floating point.
        if (whole && std::abs(*whole) <= 1000)
            return wholePower(base, *whole);
        if (base.sign() < 0)
            throw outOfRange(base);
        return Decimal::fromDouble(std::pow(base.toDouble(), exponent.toDouble()));
    });
}

void sqrtFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const Decimal value = decimalOf(argv[0]);
        if (value.sign() < 0)
            throw outOfRange(value);
        return Decimal::fromDouble(std::sqrt(value.toDouble()));
    });
}

// Zero is refused along with negatives, since its logarithm is not finite. Both the argument and
// the base of LOG pass through here.
double positiveLog(const Decimal& value)
{
    if (value.sign() <= 0)
        throw outOfRange(value);
    return std::log(value.toDouble());
}

void lnFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return Decimal::fromDouble(positiveLog(decimalOf(argv[0]))); });
}

void logFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const Decimal base = decimalOf(argv[0]);
        // The logarithm of 1 is 0 and would become the divisor below. The base comes first: LOG(2,
        // 8) divides ln 8 by ln 2 and gives 3.
        if (base == Decimal::fromInteger(1))
            throw outOfRange(base);
        return Decimal::fromDouble(positiveLog(decimalOf(argv[1])) / positiveLog(base));
    });
}

void expFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] { return Decimal::fromDouble(std::exp(decimalOf(argv[0]).toDouble())); });
}

void toNumberFunction(sqlite3_context* context, int argc, Args argv)
{
    guarded(context, [&] {
        // NULL and values that are already numbers go back untouched, keeping their storage type;
        // only the rest is parsed, so '42' becomes the INTEGER 42.
        if (isNull(argv[0]) || isNumber(argv[0]) || argc == 0)
            return sqlite3_result_value(context, argv[0]);
        resultDecimal(context, decimalOf(argv[0]));
    });
}

// --- column sizes --------------------------------------------------------------------

// VARCHAR2(n) counts characters, as Oracle does on the single-byte character sets
// the suite's databases use (a 'ç' is one position there).
void fitTextFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (!isNull(argv[0])) {
            const QString text = textOf(argv[0]);
            // Counts code points: a character outside the basic plane takes two QString units but
            // is one position here.
            const qint64 actual = text.toUcs4().size();
            const qint64 maximum = sqlite3_value_int64(argv[1]);
            if (actual > maximum)
                throw oracleError(12899, QStringLiteral("value too large for column %1 (actual: %2, maximum: %3)")
                                             .arg(textOf(argv[2]))
                                             .arg(actual)
                                             .arg(maximum),
                                  ErrorCategory::Constraint);
        }
        // The answer is 1 or an error, never 0, and NULL fits any size.
        sqlite3_result_int(context, 1);
    });
}

// NUMBER(p,s): the value rounded to s places must have at most p - s digits left
// of the point (NUMBER(5,2) takes 999.994, refuses 999.995).
void fitNumberFunction(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (!isNull(argv[0])) {
            const int precision = int(sqlite3_value_int64(argv[1]));
            const int scale = int(sqlite3_value_int64(argv[2]));
            // Rounding comes first because it can add a digit: 999.995 at scale 2 becomes 1000.00,
            // four digits where 5 - 2 = 3 are allowed. A negative scale widens the limit:
            // NUMBER(3,-2) allows five digits.
            if (decimalOf(argv[0]).rounded(scale).integerDigits() > precision - scale)
                throw oracleError(1438, QStringLiteral("value larger than specified precision allowed for this column"),
                                  ErrorCategory::Constraint);
        }
        sqlite3_result_int(context, 1);
    });
}

// CAST(x AS NUMBER(p,s)): x rounded to the scale, refused as Oracle refuses it
// when it then needs more integer digits than the type has.
void castNumberFunction(sqlite3_context* context, int argc, Args argv)
{
    numeric(context, argc, argv, [&] {
        const int precision = int(sqlite3_value_int64(argv[1]));
        const int scale = int(sqlite3_value_int64(argv[2]));
        // Unlike the size check, the rounded value itself is the result: 123.456 as NUMBER(5,2)
        // gives 123.46, while 9.996 as NUMBER(3,2) rounds to 10.00 and is refused.
        const Decimal rounded = decimalOf(argv[0]).rounded(scale);
        if (rounded.integerDigits() > precision - scale)
            throw oracleError(1438, QStringLiteral("value larger than specified precision allowed for this column"),
                              ErrorCategory::Constraint);
        return rounded;
    });
}

// --- SUM and AVG -------------------------------------------------------------------

struct SumState {
    Decimal sum;
    // Counts only the rows that were not NULL; it is the divisor of the average and tells an empty
    // sum from a sum of 0.
    qint64 count = 0;
};

// SQLite's aggregate memory is only 8-byte aligned and a Decimal needs 16: the
// context keeps a pointer to a state of its own, freed by the final call.
SumState* sumState(sqlite3_context* context, bool create)
{
    // SQLite zeroes this memory when it first allocates it, so a new group starts with a null
    // pointer. Size 0 asks without allocating and gives null when no step has stored anything.
    auto** slot = static_cast<SumState**>(sqlite3_aggregate_context(context, create ? int(sizeof(SumState*)) : 0));
    if (!slot)
        return nullptr;
    if (!*slot && create)
        *slot = new SumState;
    return *slot;
}

void sumStep(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return;
        SumState* state = sumState(context, true);
        state->sum = state->sum + decimalOf(argv[0]);
        ++state->count;
    });
}

// Takes out a row that leaves a window frame. It must skip the same rows as sumStep, or sum and
// count would drift apart.
void sumInverse(sqlite3_context* context, int, Args argv)
{
    guarded(context, [&] {
        if (isNull(argv[0]))
            return;
        SumState* state = sumState(context, true);
        state->sum = state->sum - decimalOf(argv[0]);
        --state->count;
    });
}

void sumValue(sqlite3_context* context)
{
    const SumState* state = sumState(context, false);
    // No rows, only NULLs, or a frame emptied by sumInverse give NULL, not 0. The state is left as
    // it is, because a window query reads it between steps.
    if (!state || state->count == 0)
        return sqlite3_result_null(context);
    resultDecimal(context, state->sum);
}

void avgValue(sqlite3_context* context)
{
    const SumState* state = sumState(context, false);
    if (!state || state->count == 0)
        return sqlite3_result_null(context);
    // Divides by the rows counted, not by the size of the group: 10, NULL and 20 give 30 / 2 = 15.
    resultDecimal(context, state->sum.dividedBy(Decimal::fromInteger(state->count)));
}

template <void (*value)(sqlite3_context*)>
void finalValue(sqlite3_context* context)
{
    // The result must be read before the state is deleted. The slot may be missing, as sumStep
    // allocates nothing for NULL rows.
    value(context);
    auto** slot = static_cast<SumState**>(sqlite3_aggregate_context(context, 0));
    if (slot) {
        delete *slot;
        *slot = nullptr;
    }
}

// --- registration ------------------------------------------------------------------------

void add(SqliteConnection& connection, const char* name, int least, int most,
         void (*function)(sqlite3_context*, int, sqlite3_value**))
{
    // SQLite resolves functions by name and argument count, so each count from least to most gets
    // a registration of its own. The deterministic flag holds only while a function depends on
    // nothing but its arguments. The connection's address is passed as user data.
    for (int n = least; n <= most; ++n) {
        const int rc = sqlite3_create_function_v2(connection.raw(), name, n, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  &connection, function, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw connection.error(rc);
    }
}

void addAggregate(SqliteConnection& connection, const char* name, void (*value)(sqlite3_context*),
                  void (*final)(sqlite3_context*))
{
    // The value and inverse callbacks let the same name serve as a plain aggregate and with an
    // OVER clause.
    const int rc = sqlite3_create_window_function(connection.raw(), name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                                  &connection, sumStep, final, value, sumInverse, nullptr);
    if (rc != SQLITE_OK)
        throw connection.error(rc);
}

} // namespace

// The argument counts given here are what protects the bodies' argv indexes: SQLite rejects a call
// with another count before the function runs. A failed registration throws and leaves the earlier
// ones in place.
void registerOracleNumberBuiltins(SqliteConnection& connection)
{
    add(connection, "oracle_add", 2, 2, addFunction);
    add(connection, "oracle_sub", 2, 2, subtractFunction);
    add(connection, "oracle_mul", 2, 2, multiplyFunction);
    add(connection, "oracle_div", 2, 2, divideFunction);
    add(connection, "oracle_round_number", 1, 2, roundFunction);
    add(connection, "oracle_trunc_number", 1, 2, truncFunction);
    add(connection, "oracle_mod", 2, 2, modFunction);
    add(connection, "oracle_remainder", 2, 2, remainderFunction);
    add(connection, "oracle_sign", 1, 1, signFunction);
    add(connection, "oracle_floor", 1, 1, floorFunction);
    add(connection, "oracle_ceil", 1, 1, ceilFunction);
    add(connection, "oracle_power", 2, 2, powerFunction);
    add(connection, "oracle_sqrt", 1, 1, sqrtFunction);
    add(connection, "oracle_ln", 1, 1, lnFunction);
    add(connection, "oracle_log", 2, 2, logFunction);
    add(connection, "oracle_exp", 1, 1, expFunction);
    add(connection, "oracle_to_number", 1, 1, toNumberFunction);
    add(connection, "oracle_fit_text", 3, 3, fitTextFunction);
    add(connection, "oracle_fit_number", 3, 3, fitNumberFunction);
    add(connection, "oracle_cast_number", 3, 3, castNumberFunction);
    addAggregate(connection, "oracle_sum", sumValue, finalValue<sumValue>);
    addAggregate(connection, "oracle_avg", avgValue, finalValue<avgValue>);
}

} // namespace db
