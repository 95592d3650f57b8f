// Picture formats, parsing of typed text and Julian days, with the module's
// settings (dd/mm/yyyy, decimal comma, thousands dot).
#include "db/Format.h"
#include "db/FormatSettings.h"
#include "db/Julian.h"

#include <gtest/gtest.h>

using namespace db;

TEST(Format, floatPictures)
{
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // The # places are optional, so 3.0 with #,##0.#### is "3" without a comma, while 0 places are
    // filled. A half rounds away from zero: 2.5 gives 3. A value that rounds to zero loses its
    // minus: -0.001 gives 0,00. A second section after the semicolon formats negatives and
    // replaces the sign, so -5 gives (5,00). An empty picture writes the plain number without
    // thousands dots.
    const Case cases[] = {
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234567.891, "-1.234.567,89"},
        {"0.000", 2.0, "2,000"},
        {"#,##0.####", 3.14159265, "3,1416"},
        {"#,##0.####", 3.0, "3"},
        {"0", 2.5, "3"},
        {"#,##0.00", 0.0, "0,00"},
        {"#,##0.00", -0.001, "0,00"},
        {"R$ #,##0.00", 10.0, "R$ 10,00"},
        {"#,##0.00;(#,##0.00)", -5.0, "(5,00)"},
        {"", 1234.5, "1234,5"},
        {"", 100000.0, "100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatFloat(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(Format, dateTimePictures)
{
    const QDateTime afternoon(QDate(2024, 3, 7), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2024, 3, 7), QTime(0, 0));
    struct Case {
        const char* pattern;
        QDateTime value;
        const char* expected;
    };
    // The letters mm mean the month, except after hh, where they are minutes: 14:05 from hh:mm,
    // but 07/03 from dd/mm. Quoted text is copied without its quotes. An empty picture leaves the
    // time out at midnight, and an invalid date gives empty text.
    const Case cases[] = {
        {"dd/mm/yyyy", afternoon, "07/03/2024"},
        {"dd/mm/yyyy hh:nn:ss", afternoon, "07/03/2024 14:05:09"},
        {"hh:mm", afternoon, "14:05"},
        {"d/m/yy", afternoon, "7/3/24"},
        {"mm/yyyy 'ref'", afternoon, "03/2024 ref"},
        {"", midnight, "07/03/2024"},
        {"", afternoon, "07/03/2024 14:05:09"},
        {"dd/mm/yyyy", QDateTime(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(formatDateTime(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected));
    }
}

TEST(Format, typedDatesAreReadWithTheShortDateFormat)
{
    struct Case {
        const char* text;
        QDateTime expected;
    };
    // A two-digit year 24 is read as 2024 and a missing time as midnight. A day that does not
    // exist, such as 31/02, gives an invalid date and does not roll over into March.
    const Case cases[] = {
        {"07/03/2024", wallClock(QDate(2024, 3, 7), QTime(0, 0))},
        {"7/3/2024", wallClock(QDate(2024, 3, 7), QTime(0, 0))},
        {"07/03/24", wallClock(QDate(2024, 3, 7), QTime(0, 0))},
        {"07/03/2024 14:05", wallClock(QDate(2024, 3, 7), QTime(14, 5))},
        {"31/02/2024", QDateTime()},
        {"2024", QDateTime()},
        {"ab/cd/efgh", QDateTime()},
        {"", QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseDateTime(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(Format, typedNumbersAreReadWithTheDecimalComma)
{
    struct Case {
        const char* text;
        bool ok;
        double expected;
    };
    // The dot is a thousands separator here, so 1.500 is 1500, while 1.5 is refused because the
    // group after the dot has not three digits; reading it as one and a half would hide a typing
    // error.
    const Case cases[] = {
        {"1234,5", true, 1234.5}, {"1.234,5", true, 1234.5}, {"-2,25", true, -2.25},
        {"1.500", true, 1500.0},  {"1.5", false, 0.0},       {"abc", false, 0.0},
        {"", false, 0.0},         {" 7 ", true, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected flag, so a parseFloat that forgot to set it would
        // fail the check.
        bool ok = !c.ok;
        const double v = parseFloat(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.expected);
    }
}

// Julian days begin at noon, so midnight falls on a half: 1 January 2000 is 2451544.5 at 0:00 and
// 2451545.0 at 12:00, and a quarter more than midnight, .75, is 6:00.
TEST(Julian, dayNumbersMatchSqlitesConventionAndRoundTrip)
{
    EXPECT_DOUBLE_EQ(toJulian(wallClock(QDate(2000, 1, 1), QTime(0, 0))), 2451544.5);
    EXPECT_DOUBLE_EQ(toJulian(wallClock(QDate(2000, 1, 1), QTime(12, 0))), 2451545.0);
    EXPECT_EQ(fromJulian(2451544.5), wallClock(QDate(2000, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fromJulian(2451544.75), wallClock(QDate(2000, 1, 1), QTime(6, 0)));
    const QDateTime samples[] = {
        wallClock(QDate(1999, 12, 31), QTime(23, 59, 59)),
        wallClock(QDate(2024, 2, 29), QTime(8, 30, 15, 250)),
        wallClock(QDate(1900, 1, 1), QTime(0, 0)),
    };
    // The round trip must be exact to the millisecond, as with 08:30:15.250, although the day
    // number is a double and the time of day just its fraction.
    for (const QDateTime& dt : samples)
        EXPECT_EQ(fromJulian(toJulian(dt)), dt) << dt.toString(Qt::ISODateWithMs).toStdString();
    // A fraction a hair below midnight must not give 24:00 of the previous day.
    EXPECT_EQ(fromJulian(2451545.5 - 1e-10), wallClock(QDate(2000, 1, 2), QTime(0, 0)));
}
