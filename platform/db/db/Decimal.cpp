/*
 * Does decimal arithmetic on a 128-bit integer coefficient and a power-of-ten exponent, so 12.5 is
 * 125 with exponent -1. Integers, doubles and text are turned into that pair, and normalized()
 * brings results to one form: no trailing zeros and no more than maxDigits digits. Rounding and
 * truncation go through quantized(). Sums, products and quotients count digits before multiplying,
 * because the coefficient has room for any 38-digit number but not for every 39-digit one.
 */
#include "db/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace db {

namespace {

using Wide = __int128;

constexpr int widestDigits = 38;  // 10^38 < 2^127

constexpr std::array<Wide, widestDigits + 1> makePowers()
{
    std::array<Wide, widestDigits + 1> powers{};
    Wide p = 1;
    for (int i = 0; i <= widestDigits; ++i) {
        // The last round must not multiply again: 10^39 does not fit in 128 signed bits, and the
        // overflow would stop this constant from compiling.
        powers[size_t(i)] = p;
        if (i < widestDigits)
            p *= 10;
    }
    return powers;
}

constexpr std::array<Wide, widestDigits + 1> powers = makePowers();

Wide absolute(Wide v)
{
    return v < 0 ? -v : v;
}

// Exactly representable powers of ten: one multiplication or division by them
// rounds once, correctly.
constexpr std::array<double, 23> exactPowers{1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

QString digitsOf(Wide magnitude)
{
    if (magnitude == 0)
        return QStringLiteral("0");
    // The largest magnitude has 39 digits, so 48 places are enough. Digits come out lowest first
    // and are reversed below.
    char buffer[48];
    int n = 0;
    while (magnitude > 0) {
        buffer[n++] = char('0' + int(magnitude % 10));
        magnitude /= 10;
    }
    QString out(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        out[i] = QLatin1Char(buffer[n - 1 - i]);
    return out;
}

} // namespace

Decimal::Decimal(Coefficient coefficient, int exponent) : m_coefficient(coefficient), m_exponent(exponent) {}

// Zero counts as one digit. 999 passes 10 and 100 but not 1000, giving 3. The bound on the loop
// keeps the index inside the table, so the result is at most 39.
int Decimal::digitCount(Coefficient value)
{
    const Wide magnitude = absolute(value);
    int digits = 1;
    while (digits <= widestDigits && magnitude >= powers[size_t(digits)])
        ++digits;
    return digits;
}

Decimal Decimal::fromInteger(qint64 value)
{
    return Decimal(value, 0).normalized();
}

Decimal Decimal::fromDouble(double value)
{
    // Infinities and NaN have no decimal form and become the default value.
    if (!std::isfinite(value))
        return {};
    // Whole numbers below 9e15 lie under 2^53, where a double holds each integer exactly, so they
    // skip the detour through text.
    if (value == std::trunc(value) && std::fabs(value) < 9e15)
        return fromInteger(qint64(value));
    char buffer[40];
    // Scientific form with carriedDigits - 1 places after the point gives carriedDigits
    // significant digits, whatever the size of the number.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, carriedDigits - 1);
    return parse(QString::fromLatin1(buffer, int(result.ptr - buffer))).value_or(Decimal());
}

// Reads an optional sign, digits with at most one point, and an optional exponent. "-12.50e1"
// collects 1250 with exponent -2, the power makes it -1, and normalizing gives -125 with exponent
// 0. ".5" and "5." are accepted; empty text, a lone point or trailing characters give nullopt.
std::optional<Decimal> Decimal::parse(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    Wide coefficient = 0;
    int exponent = 0;
    int digits = 0;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && !seenPoint) {
            seenPoint = true;
            continue;
        }
        // isDigit() also accepts digits of other scripts, which the subtraction of '0' below could
        // not convert.
        if (!c.isDigit() || c.unicode() > '9')
            break;
        seenDigit = true;
        if (digits < widestDigits - 1) {
            coefficient = coefficient * 10 + (c.unicode() - '0');
            // Leading zeros are not counted, so "0.00012" spends only two of the 37 digits kept,
            // while its exponent still falls to -5.
            if (coefficient != 0)
                ++digits;
            if (seenPoint)
                --exponent;
        } else if (!seenPoint) {
            ++exponent;  // digits beyond what is kept: their places still count
        }
    }
    if (!seenDigit)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        const int power = text.mid(i + 1).toInt(&ok);
        // The limit keeps later sums of exponents far from overflowing an int.
        if (!ok || std::abs(power) > 10000)
            return std::nullopt;
        exponent += power;
        i = text.size();
    }
    if (i != text.size())
        return std::nullopt;
    return Decimal(negative ? -coefficient : coefficient, exponent).normalized();
}

// Equal values of few enough digits end up with the same pair: 1500 and 15 with exponent 2 both
// become the latter. Zero loses whatever exponent it had.
Decimal Decimal::normalized() const
{
    if (m_coefficient == 0)
        return {};
    const int digits = digitCount(m_coefficient);
    // Normalized once more after rounding, because a carry can turn 99...9 into 100...0, which has
    // one digit more and a tail of zeros.
    if (digits > maxDigits)
        return quantized(m_exponent + digits - maxDigits, true).normalized();
    Decimal out = *this;
    while (out.m_coefficient % 10 == 0) {
        out.m_coefficient /= 10;
        ++out.m_exponent;
    }
    return out;
}

// The same value with the given exponent: digits below it dropped (rounded half
// away from zero when asked). A finer exponent than the value's own changes nothing.
Decimal Decimal::quantized(int exponent, bool roundHalfUp) const
{
    // Taking 12350 with exponent -3 to exponent -1 drops two digits: quotient 123, remainder 50,
    // which rounds to 124, that is 12.4. With 12345 the remainder is 45 and 123 stays.
    if (exponent <= m_exponent || m_coefficient == 0)
        return *this;
    const int drop = exponent - m_exponent;
    // Dropping 39 places or more leaves less than half a unit of any 128-bit coefficient, so the
    // result is zero even with rounding; the power table ends at 38 as well.
    if (drop > widestDigits)
        return Decimal(0, exponent);
    const Wide divisor = powers[size_t(drop)];
    Wide quotient = m_coefficient / divisor;
    const Wide remainder = absolute(m_coefficient % divisor);
    // Compares with divisor - remainder instead of doubling the remainder, which could overflow
    // when the divisor is 10^38. Division cuts toward zero, so the step goes away from zero on
    // either side.
    if (roundHalfUp && drop <= widestDigits && remainder >= divisor - remainder)
        quotient += m_coefficient < 0 ? -1 : 1;
    return Decimal(quotient, exponent);
}

bool Decimal::isInteger() const
{
    // Relies on the normalized form: 10 with exponent -1 is one, yet would be taken for a
    // fraction.
    return m_coefficient == 0 || m_exponent >= 0;
}

std::optional<qint64> Decimal::toInteger() const
{
    if (!isInteger())
        return std::nullopt;
    // Zero may carry a large exponent from quantized(), which must not reach the power table.
    if (m_coefficient == 0)
        return 0;
    // qint64 has at most 19 digits. Refusing longer values first keeps the index in the table and
    // the product within 128 bits; the exact limits are checked after it.
    if (digitCount(m_coefficient) + m_exponent > 19)
        return std::nullopt;
    const Wide value = m_coefficient * powers[size_t(m_exponent)];
    if (value > Wide(std::numeric_limits<qint64>::max()) || value < Wide(std::numeric_limits<qint64>::min()))
        return std::nullopt;
    return qint64(value);
}

double Decimal::toDouble() const
{
    // Shortened first so that the coefficient fits the qint64 used for the conversions below.
    const Decimal carried = roundedToDigits(carriedDigits);
    const double coefficient = double(qint64(carried.m_coefficient));
    const int exponent = carried.m_exponent;
    if (exponent == 0)
        return coefficient;
    if (exponent > 0 && exponent < int(exactPowers.size()))
        return coefficient * exactPowers[size_t(exponent)];
    // Divides by 10^n instead of multiplying by 10^-n, because 100 is exact in a double and 0.01
    // is not: 125 with exponent -2 becomes 125 / 100.
    if (exponent < 0 && -exponent < int(exactPowers.size()))
        return coefficient / exactPowers[size_t(-exponent)];
    const QByteArray text = QByteArray::number(qint64(carried.m_coefficient)) + 'e' + QByteArray::number(exponent);
    // Beyond 10^22 a single step would use an inexact power, so strtod does the conversion. The
    // text has no decimal point, so the locale's separator does not matter.
    return std::strtod(text.constData(), nullptr);
}

int Decimal::integerDigits() const
{
    if (m_coefficient == 0)
        return 0;
    // Counts the digits before the point: 123.45 is 12345 with exponent -2, giving 3. For 0.005
    // the sum is -2 and the result 0.
    return std::max(0, digitCount(m_coefficient) + m_exponent);
}

Decimal Decimal::operator-() const
{
    return Decimal(-m_coefficient, m_exponent);
}

// Brings both operands to the finer exponent and adds the coefficients: 1.5 + 0.25 is 15 * 10 + 25
// = 175 with exponent -2. A zero operand returns the other at once, so its exponent cannot force
// an alignment.
Decimal Decimal::operator+(const Decimal& other) const
{
    if (other.m_coefficient == 0)
        return *this;
    if (m_coefficient == 0)
        return other;
    const Decimal& coarse = m_exponent >= other.m_exponent ? *this : other;
    const Decimal& fine = m_exponent >= other.m_exponent ? other : *this;
    const int shift = coarse.m_exponent - fine.m_exponent;
    const int coarseDigits = digitCount(coarse.m_coefficient);
    if (coarseDigits + shift <= widestDigits - 1)
        return Decimal(coarse.m_coefficient * powers[size_t(shift)] + fine.m_coefficient, fine.m_exponent).normalized();
    // More digits than can be kept: the finer operand loses the ones below the sum's precision.
    const int exponent = coarse.m_exponent + coarseDigits - (widestDigits - 1);
    // The chosen exponent gives the coarse operand 37 digits. For 10^40 + 1 it is 4: the 1 rounds
    // to zero, and 1 * 10^36 with exponent 4 is 10^40 again. The fine operand always lies below
    // this exponent here, so rounding really aligns it.
    const Decimal a = coarse.quantized(exponent, true);
    const Decimal b = fine.quantized(exponent, true);
    const Wide aligned = a.m_coefficient * powers[size_t(a.m_exponent - exponent)];
    return Decimal(aligned + b.m_coefficient, exponent).normalized();
}

Decimal Decimal::operator*(const Decimal& other) const
{
    if (m_coefficient == 0 || other.m_coefficient == 0)
        return {};
    Decimal a = *this;
    Decimal b = other;
    // Factors with at most 37 digits between them multiply exactly. Beyond that both are cut to 18
    // digits, so the product has at most 36.
    if (digitCount(a.m_coefficient) + digitCount(b.m_coefficient) > widestDigits - 1) {
        a = a.roundedToDigits(18);
        b = b.roundedToDigits(18);
    }
    return Decimal(a.m_coefficient * b.m_coefficient, a.m_exponent + b.m_exponent).normalized();
}

// Long division to at least 19 significant digits; an inexact quotient gets one more
// non-zero digit, so that rounding it later never mistakes it for an exact half.
Decimal Decimal::dividedBy(const Decimal& divisor) const
{
    if (m_coefficient == 0)
        return {};
    const Decimal d = divisor.roundedToDigits(18);
    // Widens the dividend to 37 digits; against a divisor of at most 18 digits that leaves a
    // quotient of 19 or more. The divisor must not be zero.
    const int scale = widestDigits - 1 - digitCount(m_coefficient);
    const Wide numerator = m_coefficient * powers[size_t(scale)];
    Wide quotient = numerator / d.m_coefficient;
    const Wide remainder = numerator % d.m_coefficient;
    int exponent = m_exponent - scale - d.m_exponent;
    if (remainder != 0) {
        const bool negative = (numerator < 0) != (d.m_coefficient < 0);
        // For 1 / 3 the quotient is 36 threes with remainder 1, so a 1 is appended and the
        // exponent goes from -36 to -37. The extra digit takes the quotient's sign, so it always
        // moves the value away from zero.
        quotient = quotient * 10 + (negative ? -1 : 1);
        --exponent;
    }
    return Decimal(quotient, exponent).normalized();
}

// The result has the sign of the dividend, as with the % operator: -7 and 3 give -1. At a common
// exponent the remainder is exact: 7.5 and 2 become 75 % 20 = 15 with exponent -1, that is 1.5.
// The divisor must not be zero.
Decimal Decimal::modulo(const Decimal& divisor) const
{
    const int exponent = std::min(m_exponent, divisor.m_exponent);
    const int dividendDigits = digitCount(m_coefficient) + m_exponent - exponent;
    const int divisorDigits = digitCount(divisor.m_coefficient) + divisor.m_exponent - exponent;
    if (dividendDigits <= widestDigits - 1 && divisorDigits <= widestDigits - 1) {
        const Wide a = m_coefficient * powers[size_t(m_exponent - exponent)];
        const Wide b = divisor.m_coefficient * powers[size_t(divisor.m_exponent - exponent)];
        return Decimal(a % b, exponent).normalized();
    }
    // Too wide to align in 128 bits, so the whole part of the quotient is multiplied back and
    // subtracted.
    return *this - divisor * dividedBy(divisor).truncated(0);
}

int Decimal::compare(const Decimal& other) const
{
    return (*this - other).sign();
}

// Places count to the right of the point, so they become a negated exponent: 2.345 to 2 places is
// 2.35. Negative places round to the left: 1250 to -2 places is 1300.
Decimal Decimal::rounded(int places) const
{
    return quantized(-places, true).normalized();
}

Decimal Decimal::truncated(int places) const
{
    return quantized(-places, false).normalized();
}

Decimal Decimal::floor() const
{
    const Decimal whole = truncated(0);
    // Truncation goes toward zero, so only negative fractions need the step: -2.7 truncates to -2,
    // which is greater, and becomes -3. ceil() mirrors this for positive fractions.
    return whole.compare(*this) > 0 ? whole - fromInteger(1) : whole;
}

Decimal Decimal::ceil() const
{
    const Decimal whole = truncated(0);
    return whole.compare(*this) < 0 ? whole + fromInteger(1) : whole;
}

Decimal Decimal::roundedToDigits(int significant) const
{
    if (m_coefficient == 0)
        return *this;
    const int digits = digitCount(m_coefficient);
    if (digits <= significant)
        return *this;
    // Drops the surplus digits: 123456 to 3 digits gets exponent 3 and coefficient 123.
    // Normalizing absorbs a carry, as when 9996 to 3 digits becomes 1000.
    return quantized(m_exponent + digits - significant, true).normalized();
}

QString Decimal::toString() const
{
    const QString digits = digitsOf(absolute(m_coefficient));
    QString out;
    if (m_exponent >= 0) {
        out = m_coefficient == 0 ? digits : digits + QString(m_exponent, QLatin1Char('0'));
    } else {
        const int fraction = -m_exponent;
        // With more digits than places the point falls inside: 125 with exponent -2 is "1.25".
        // Otherwise zeros fill the gap: 5 with exponent -3 is "0.005".
        if (digits.size() > fraction)
            out = digits.left(digits.size() - fraction) + QLatin1Char('.') + digits.right(fraction);
        else
            out = QStringLiteral("0.") + QString(fraction - digits.size(), QLatin1Char('0')) + digits;
    }
    return m_coefficient < 0 ? QLatin1Char('-') + out : out;
}

// Oracle writes no zero before the point (.5, -.25) and switches to scientific
// notation when the plain form would not fit its 40 characters.
QString Decimal::oracleText() const
{
    QString plain = toString();
    if (plain.startsWith(QLatin1String("0.")))
        plain.remove(0, 1);
    else if (plain.startsWith(QLatin1String("-0.")))
        plain.remove(1, 1);
    if (plain.size() <= 40)
        return plain;
    const QString digits = digitsOf(absolute(m_coefficient));
    // The power belongs to the first digit: 125 with exponent -50 has power 2 - 50 = -48 and is
    // written "1.25E-48". A single digit gets a ".0", so 10^50 becomes "1.0E+50".
    const int power = digits.size() - 1 + m_exponent;
    QString mantissa = digits.left(1) + QLatin1Char('.') + (digits.size() > 1 ? digits.mid(1) : QStringLiteral("0"));
    const QString sign = m_coefficient < 0 ? QStringLiteral("-") : QString();
    return sign + mantissa + (power < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
           + QStringLiteral("%1").arg(std::abs(power), 2, 10, QLatin1Char('0'));
}

} // namespace db
