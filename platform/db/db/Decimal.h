#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace db {

// An exact decimal number, as Oracle's NUMBER is: coefficient x 10^exponent.
//
// Why this shape: SQLite has no decimal storage class, and a NUMBER column must
// keep comparing and sorting natively, so stored numbers stay INTEGER (whole) or
// REAL. A REAL carries a decimal of up to 15 significant digits without loss (the
// digits a double is guaranteed to give back), which covers every column the suite
// declares (NUMBER(15,s) at the widest). So the rule is: a REAL stands for the
// decimal of its first 15 significant digits (fromDouble), arithmetic is done here
// exactly, and a result goes back as INTEGER when whole, else as the REAL of its 15
// significant digits (toDouble). 0.1 + 0.2 - 0.3 is then 0, and 7 / 2 is 3.5.
// Inside one computation up to maxDigits digits are kept, so a long chain rounds
// once, at the end.
class Decimal {
public:
    static constexpr int carriedDigits = 15;  // significant digits of a NUMBER stored as REAL
    static constexpr int maxDigits = 36;      // kept while computing (fits the 128-bit coefficient)

    Decimal() = default;
    static Decimal fromInteger(qint64 value);
    static Decimal fromDouble(double value);  // its first 15 significant digits (zero for nan and infinities)
    static std::optional<Decimal> parse(QStringView text);  // "12.5", "-.5", "+1E3", blanks around

    bool isZero() const { return m_coefficient == 0; }
    int sign() const { return m_coefficient < 0 ? -1 : (m_coefficient > 0 ? 1 : 0); }
    bool isInteger() const;
    std::optional<qint64> toInteger() const;  // when whole and within 64 bits
    double toDouble() const;                  // rounded to 15 significant digits first
    int integerDigits() const;                // digits left of the point (0 for |x| < 1)

    Decimal operator-() const;
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const { return *this + (-other); }
    Decimal operator*(const Decimal& other) const;
    Decimal dividedBy(const Decimal& divisor) const;  // divisor must not be zero
    Decimal modulo(const Decimal& divisor) const;     // remainder of the truncated quotient (sign of *this); divisor not zero
    int compare(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return compare(other) == 0; }

    Decimal rounded(int places) const;    // half away from zero; negative places round left of the point
    Decimal truncated(int places) const;  // toward zero
    Decimal floor() const;
    Decimal ceil() const;
    Decimal roundedToDigits(int significant) const;

    QString toString() const;     // plain notation: "0.5", "-12.25", "100"
    QString oracleText() const;   // Oracle's default conversion: ".5", "-12.25", "1.0E+45" beyond 40 characters

private:
    using Coefficient = __int128;
    Decimal(Coefficient coefficient, int exponent);
    Decimal normalized() const;
    Decimal quantized(int exponent, bool roundHalfUp) const;
    static int digitCount(Coefficient value);

    Coefficient m_coefficient = 0;
    int m_exponent = 0;
};

} // namespace db
