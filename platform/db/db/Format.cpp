/*
 * Formats dates and numbers by a picture string and reads typed dates and numbers back, both with
 * the global FormatSettings. A date picture is walked token by token. A number picture is split
 * into sections by sign, and the chosen section is parsed into digit counts and literals before
 * the digits are laid out. Parsing goes the other way: it takes the field order and separators
 * from the settings and reports bad input as an invalid date or a false flag rather than by
 * throwing.
 */
#include "db/Format.h"

#include "db/Julian.h"
#include "db/FormatSettings.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace db {

namespace {

// Case is ignored, so "Mm" is one run of 2. The index must lie inside the string.
int runLength(const QString& s, int i)
{
    int j = i;
    while (j < s.size() && s[j].toLower() == s[i].toLower())
        ++j;
    return j - i;
}

// The width is a minimum: 7 at width 2 gives "07", while a longer number keeps all its digits.
QString padded(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// "m" right after an hour token means minutes, as in the classic picture syntax.
QString dateToken(QChar kind, int length, const QDateTime& value, bool afterHour)
{
    const QDate d = value.date();
    const QTime t = value.time();
    switch (kind.toLower().unicode()) {
    // Days and months are printed as numbers only, so a run of three or more letters gives the
    // same two digits as a run of two.
    case 'd': return padded(d.day(), length >= 2 ? 2 : 1);
    case 'm':
        if (afterHour)
            return padded(t.minute(), length >= 2 ? 2 : 1);
        return padded(d.month(), length >= 2 ? 2 : 1);
    case 'y': return length <= 2 ? padded(d.year() % 100, 2) : padded(d.year(), 4);
    case 'h': return padded(t.hour(), length >= 2 ? 2 : 1);
    case 'n': return padded(t.minute(), length >= 2 ? 2 : 1);
    case 's': return padded(t.second(), length >= 2 ? 2 : 1);
    case 'z': return padded(t.msec(), length >= 3 ? 3 : 1);
    default: return {};
    }
}

QString defaultDatePattern(const QDateTime& value)
{
    const FormatSettings& fs = FormatSettings::global();
    // Midnight stands for a date without a time, so no time is shown.
    if (value.time() == QTime(0, 0))
        return fs.shortDateFormat;
    return fs.shortDateFormat + QLatin1Char(' ') + fs.longTimeFormat;
}

// One section of a number picture. For "$ #,##0.0#" the prefix is "$ ", thousands is set,
// minIntegerDigits is 1, minDecimals is 1 and maxDecimals is 2.
struct NumberPicture {
    QString prefix, suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

bool isPictureChar(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString withoutQuotes(const QString& s)
{
    QString out = s;
    out.remove(QLatin1Char('"'));
    out.remove(QLatin1Char('\''));
    return out;
}

NumberPicture parsePicture(const QString& section)
{
    NumberPicture p;
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i) {
        if (isPictureChar(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        p.prefix = withoutQuotes(section);
        return p;
    }
    // Literals are taken only from outside the first and last picture characters. Inside that span
    // only the digits, the comma and the first point have an effect.
    p.prefix = withoutQuotes(section.left(first));
    p.suffix = withoutQuotes(section.mid(last + 1));
    const QString body = section.mid(first, last - first + 1);
    const int point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimalPart = point < 0 ? QString() : body.mid(point + 1);
    p.thousands = integerPart.contains(QLatin1Char(','));
    p.minIntegerDigits = int(integerPart.count(QLatin1Char('0')));
    p.minDecimals = int(decimalPart.count(QLatin1Char('0')));
    p.maxDecimals = p.minDecimals + int(decimalPart.count(QLatin1Char('#')));
    return p;
}

// Takes bare digits without a sign. A separator goes in wherever the digits left are a multiple of
// three: "1234567" has breaks before indexes 1 and 4, giving 1,234,567 with a comma.
QString groupThousands(const QString& digits, QChar separator)
{
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// Expects a magnitude without a sign, since the caller decides how a negative value is shown.
QString applyPicture(const NumberPicture& p, double magnitude)
{
    const FormatSettings& fs = FormatSettings::global();
    QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    QString integerDigits = fixed.section(QLatin1Char('.'), 0, 0);
    QString decimals = fixed.section(QLatin1Char('.'), 1, 1);
    // Rounding to maxDecimals comes first, then optional zeros go. With "0.0##", 1.25 becomes
    // "1.250" and then "1.25", while 1 becomes "1.000" and stops at "1.0".
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // With no "0" before the point, "#.##" shows 0.5 as ".5". Zero itself would leave nothing at
    // all, which the isEmpty test below turns into "0".
    if (integerDigits == QLatin1String("0") && p.minIntegerDigits == 0)
        integerDigits.clear();
    if (integerDigits.size() < p.minIntegerDigits)
        integerDigits = integerDigits.rightJustified(p.minIntegerDigits, QLatin1Char('0'));
    // Grouping follows the zero padding, so padded zeros are grouped too: 7 under "0,000" becomes
    // "0007" and then "0,007" where the separator is a comma.
    if (p.thousands)
        integerDigits = groupThousands(integerDigits, fs.thousandSeparator);
    QString number = integerDigits;
    if (!decimals.isEmpty())
        number += fs.decimalSeparator + decimals;
    if (number.isEmpty())
        number = QStringLiteral("0");
    return p.prefix + number + p.suffix;
}

// The sections of a picture: positive;negative;zero.
QString formatWithSections(const QString& pattern, double value)
{
    const QStringList sections = pattern.split(QLatin1Char(';'));
    if (value == 0.0 && sections.size() >= 3 && !sections.at(2).isEmpty())
        return applyPicture(parsePicture(sections.at(2)), 0.0);
    // The negative section gets the magnitude and no minus, because its own literals show the
    // sign: -1.5 under "0.00;(0.00)" gives "(1.50)".
    if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty())
        return applyPicture(parsePicture(sections.at(1)), -value);
    // An absent or empty section falls back to the first one. There the minus goes before the
    // prefix, so -2 under "$0.00" gives "-$2.00".
    const NumberPicture p = parsePicture(sections.at(0));
    const QString text = applyPicture(p, std::fabs(value));
    // A value that rounds to zero shows no sign.
    const bool showsNonZero = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (value < 0 && showsNonZero) ? QLatin1Char('-') + text : text;
}

// Tells grouping from a misplaced separator: the first group has 1 to 3 characters and the later
// ones exactly 3. With a point, "1.234" passes and "1.5" does not. Whether they are digits is left
// to the number conversion.
bool isProperlyGrouped(const QString& integerPart, QChar separator)
{
    const QStringList groups = integerPart.split(separator);
    if (groups.size() < 2)
        return true;
    if (groups.first().isEmpty() || groups.first().size() > 3)
        return false;
    for (int i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return false;
    }
    return true;
}

int expandTwoDigitYear(int year, int digits)
{
    // Goes by the characters typed, not the value: "49" becomes 2049 and "50" becomes 1950, but
    // "0049" stays the year 49.
    if (digits > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;
}

// Order of day, month and year in the short date format, e.g. "dmy".
QString dateOrder()
{
    QString order;
    for (QChar c : FormatSettings::global().shortDateFormat.toLower()) {
        // The first appearance of a letter fixes its place, so "yyyy-mm-dd" gives "ymd". A format
        // lacking one of the three falls back to day, month, year.
        if ((c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y')) && !order.contains(c))
            order += c;
    }
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// Empty text succeeds as midnight, and seconds may be left out. The ok pointer must not be null.
QTime parseTimePart(const QString& text, bool* ok)
{
    *ok = true;
    if (text.isEmpty())
        return QTime(0, 0);
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3) {
        *ok = false;
        return {};
    }
    int values[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool partOk = false;
        values[i] = parts.at(i).toInt(&partOk);
        if (!partOk) {
            *ok = false;
            return {};
        }
    }
    // The range check is left to QTime: "25:00" splits and converts, but gives an invalid time.
    const QTime time(values[0], values[1], values[2]);
    *ok = time.isValid();
    return time;
}

} // namespace

QString formatDateTime(const QString& pattern, const QDateTime& value)
{
    if (!value.isValid())
        return {};
    const QString p = pattern.isEmpty() ? defaultDatePattern(value) : pattern;
    QString out;
    // Only another token changes this flag, so the colon in "hh:mm" keeps it set. In "dd/mm/yyyy
    // hh:mm" the first "mm" is therefore the month and the second the minutes.
    bool afterHour = false;
    int i = 0;
    while (i < p.size()) {
        const QChar c = p[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = p.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the picture as literal text.
            const int stop = end < 0 ? int(p.size()) : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (QStringLiteral("dmyhnszDMYHNSZ").contains(c)) {
            const int len = runLength(p, i);
            out += dateToken(c, len, value, afterHour);
            afterHour = c.toLower() == QLatin1Char('h');
            i += len;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString formatFloat(const QString& pattern, double value)
{
    // NaN and infinities have no digits to lay out, so they bypass the picture.
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty()) {
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        QString text = QString::number(value, 'g', 15);
        text.replace(QLatin1Char('.'), FormatSettings::global().decimalSeparator);
        return text;
    }
    return formatWithSections(pattern, value);
}

QDateTime parseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const int space = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = space < 0 ? trimmed : trimmed.left(space);
    const QString timePart = space < 0 ? QString() : trimmed.mid(space + 1).trimmed();
    // Any character that is not a digit separates, so "5/3/24", "5-3-24" and "5.3.24" read alike.
    // A doubled separator adds an empty part and is refused.
    const QStringList parts = datePart.split(QRegularExpression(QStringLiteral("[^0-9]")));
    if (parts.size() != 3)
        return {};
    const QString order = dateOrder();
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts.at(i).toInt(&ok);
        if (!ok || parts.at(i).size() > 4)
            return {};
        // With the order "dmy", "5/3/24 9:05" gives day 5, month 3 and year 2024, with 9:05 parsed
        // separately as the time.
        const QChar role = order[i];
        if (role == QLatin1Char('d'))
            day = v;
        else if (role == QLatin1Char('m'))
            month = v;
        else
            year = expandTwoDigitYear(v, int(parts.at(i).size()));
    }
    const QDate date(year, month, day);
    bool timeOk = false;
    const QTime time = parseTimePart(timePart, &timeOk);
    if (!date.isValid() || !timeOk)
        return {};
    return wallClock(date, time);
}

double parseFloat(const QString& text, bool* ok)
{
    const FormatSettings& fs = FormatSettings::global();
    QString t = text.trimmed();
    bool dummy = false;
    // Lets the rest of the function report through one reference whether or not the caller passed
    // a flag. It starts false, so the early returns count as failures.
    bool& result = ok ? *ok : dummy;
    result = false;
    if (t.isEmpty())
        return 0.0;
    const int point = t.indexOf(fs.decimalSeparator);
    const QString integerPart = point < 0 ? t : t.left(point);
    // Only the part before the decimal separator is checked for grouping. If both separators are
    // the same character, it is read as the decimal one.
    if (fs.thousandSeparator != fs.decimalSeparator && integerPart.contains(fs.thousandSeparator)) {
        QString unsignedPart = integerPart;
        if (unsignedPart.startsWith(QLatin1Char('-')) || unsignedPart.startsWith(QLatin1Char('+')))
            unsignedPart.remove(0, 1);
        if (!isProperlyGrouped(unsignedPart, fs.thousandSeparator))
            return 0.0;
        // Must come before the decimal separator is replaced. With point and comma, "1.234,5"
        // becomes "1234,5" and then "1234.5"; the other way round, the decimal point would be
        // removed as well, leaving 12345.
        t.remove(fs.thousandSeparator);
    }
    t.replace(fs.decimalSeparator, QLatin1Char('.'));
    const double value = QLocale::c().toDouble(t, &result);
    return result ? value : 0.0;
}

} // namespace db
