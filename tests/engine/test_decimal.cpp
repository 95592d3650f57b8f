// The decimal numbers NUMBER values are computed in: exact sums, products and
// quotients, Oracle's rounding, and the 15 significant digits a REAL carries.
#include "db/Decimal.h"
#include "test_case_name.h"

#include <gtest/gtest.h>

using db::Decimal;

namespace {

// Reports text that does not parse and goes on with a default Decimal, so the failing text appears
// in the output and the test does not read an empty optional.
Decimal number(const char* text)
{
    const auto parsed = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(Decimal());
}

// One operation and its result in the form toString gives, which has no trailing zeros: 1, not
// 1.000.
struct Arithmetic {
    const char* name;
    const char* left;
    char op;
    const char* right;
    const char* expected;
};

void PrintTo(const Arithmetic& c, std::ostream* os)
{
    *os << c.left << ' ' << c.op << ' ' << c.right;
}

class DecimalArithmetic : public ::testing::TestWithParam<Arithmetic> {};

TEST_P(DecimalArithmetic, isExact)
{
    const Arithmetic& c = GetParam();
    const Decimal a = number(c.left);
    const Decimal b = number(c.right);
    Decimal result;
    // An operator outside these five would leave the result at the default Decimal, so a new kind
    // of case needs its own branch here.
    switch (c.op) {
    case '+': result = a + b; break;
    case '-': result = a - b; break;
    case '*': result = a * b; break;
    case '/': result = a.dividedBy(b); break;
    case '%': result = a.modulo(b); break;
    }
    // Comparing text and not doubles makes each digit count; a tolerance would hide the very noise
    // these cases are about.
    EXPECT_EQ(result.toString(), QString::fromLatin1(c.expected));
}

// In binary floating point 0.1 + 0.2 gives 0.30000000000000004 and 1.1 * 1.1 gives
// 1.2100000000000002; here they must be 0.3 and 1.21. The remainder takes the sign of the
// dividend: -11 is -2 times 4 with -3 left over.
INSTANTIATE_TEST_SUITE_P(
    Decimal, DecimalArithmetic,
    ::testing::Values(Arithmetic{"tenths add up", "0.1", '+', "0.2", "0.3"},
                      Arithmetic{"a difference of tenths is zero", "0.3", '-', "0.3", "0"},
                      Arithmetic{"cents times a quantity", "3", '*', "1.15", "3.45"},
                      Arithmetic{"product of fractions", "1.1", '*', "1.1", "1.21"},
                      Arithmetic{"whole numbers divide exactly", "7", '/', "2", "3.5"},
                      Arithmetic{"an eighth", "1", '/', "8", "0.125"},
                      Arithmetic{"negative quotient", "-1", '/', "4", "-0.25"},
                      Arithmetic{"large and small keep every digit", "123456789012345", '+', "0.001", "123456789012345.001"},
                      Arithmetic{"mod keeps the dividend's sign", "-11", '%', "4", "-3"},
                      Arithmetic{"mod of fractions", "5.5", '%', "2", "1.5"},
                      Arithmetic{"carry across the point", "0.999", '+', "0.001", "1"}),
    caseName<Arithmetic>);

// A positive number of places counts digits after the point and a negative one counts to the left
// of it, so -1 rounds to tens and -2 to hundreds.
struct Rounding {
    const char* name;
    const char* value;
    int places;
    const char* rounded;
    const char* truncated;
};

class DecimalRounding : public ::testing::TestWithParam<Rounding> {};

TEST_P(DecimalRounding, roundsHalfAwayFromZeroAndTruncatesTowardIt)
{
    const Rounding& c = GetParam();
    EXPECT_EQ(number(c.value).rounded(c.places).toString(), QString::fromLatin1(c.rounded));
    EXPECT_EQ(number(c.value).truncated(c.places).toString(), QString::fromLatin1(c.truncated));
}

// 1.005 to two places gives 1.01, although the nearest double lies just below 1.005 and would give
// 1.00; truncated it is 1.00, written as 1. For 15.193 to tens, 5.193 is over half of ten, so it
// rounds to 20 and truncates to 10. 1549 to hundreds drops 49, less than half, and both results
// are 1500.
INSTANTIATE_TEST_SUITE_P(Decimal, DecimalRounding,
                         ::testing::Values(Rounding{"a half cent rounds up", "1.005", 2, "1.01", "1"},
                                           Rounding{"negative half rounds away from zero", "-2.5", 0, "-3", "-2"},
                                           Rounding{"tens", "15.193", -1, "20", "10"},
                                           Rounding{"hundreds", "1549", -2, "1500", "1500"},
                                           Rounding{"beyond the digits", "4.2", -3, "0", "0"},
                                           Rounding{"one place", "15.193", 1, "15.2", "15.1"}),
                         caseName<Rounding>);

// The double 0.1 + 0.2 needs 17 digits to be told from 0.3, but its first 15 are those of 0.3, and
// fromDouble keeps just these. On the way back, 1/3 becomes the double written with fifteen
// threes, not the nearest double to a third.
TEST(DecimalCarrier, aRealStandsForItsFifteenSignificantDigits)
{
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), QStringLiteral("0.3")) << "binary noise is not a digit";
    EXPECT_EQ(Decimal::fromDouble(1234567.891).toString(), QStringLiteral("1234567.891"));
    EXPECT_EQ(Decimal::fromDouble(-0.000125).toString(), QStringLiteral("-0.000125"));
    EXPECT_EQ(Decimal::fromDouble(1e20).toString(), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(number("2.675").toDouble(), 2.675);
    EXPECT_EQ(number("1").dividedBy(number("3")).toDouble(), 0.333333333333333);
}

TEST(DecimalCarrier, wholeValuesAreIntegersWithinSixtyFourBits)
{
    // Being whole depends on the value and not on how it is written: 12.000 converts, 12.5 does
    // not, and 1E30 is whole but too large for 64 bits.
    EXPECT_EQ(number("12.000").toInteger(), 12);
    EXPECT_FALSE(number("12.5").toInteger().has_value());
    EXPECT_FALSE(number("1E30").toInteger().has_value());
    // The lowest 64-bit value has a magnitude one greater than the highest, so converting the
    // digits as a positive number first and then negating would overflow.
    EXPECT_EQ(number("-9223372036854775808").toInteger(), std::numeric_limits<qint64>::min());
}

TEST(DecimalText, oracleWritesNoZeroBeforeThePoint)
{
    EXPECT_EQ(number("0.5").oracleText(), QStringLiteral(".5"));
    EXPECT_EQ(number("-0.25").oracleText(), QStringLiteral("-.25"));
    EXPECT_EQ(number("10").oracleText(), QStringLiteral("10"));
    // A number this large switches to scientific notation in oracleText, with a point and a signed
    // exponent.
    EXPECT_EQ(number("1E45").oracleText(), QStringLiteral("1.0E+45"));
}

TEST(DecimalText, whatIsNotANumberDoesNotParse)
{
    // The comma is not accepted as a decimal point here, and an exponent mark or a point without
    // digits is no number. Spaces around the text, a leading plus and a missing zero before the
    // point are accepted, as the two lines below show.
    for (const char* text : {"", "abc", "1,5", "1.2.3", "--1", "1e", "."})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(text)).has_value()) << text;
    EXPECT_EQ(number(" -.5 ").toString(), QStringLiteral("-0.5"));
    EXPECT_EQ(number("+1.5E3").toString(), QStringLiteral("1500"));
}

} // namespace
