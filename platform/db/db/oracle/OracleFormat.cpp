/*
 * Does for dates and numbers what Oracle's TO_CHAR, TO_DATE, TRUNC, ROUND, ADD_MONTHS and LAST_DAY
 * do, and fails with Oracle's own error numbers. Writing and reading dates share one element list:
 * formatDate() looks for an element at each position and lets dateElement() or dateName() produce
 * its text, while parseDate() walks the format and the text side by side. Rounding shifts the date
 * and then leaves the cutting to truncateDate(). No state is kept between calls.
 */
#include "db/oracle/OracleFormat.h"

#include "db/DbError.h"
#include "db/Decimal.h"
#include "db/Julian.h"

#include <QLocale>
#include <cmath>

namespace db {

namespace {

// "ORA-01843: ..." carries 1843 as its native code, as Oracle's driver reports it.
DbError formatError(const QString& ora)
{
    // Takes the five digits after "ORA-", so a message must begin in exactly that form; toInt()
    // reads base ten, and the leading zero does no harm.
    return DbError(ora, ErrorCategory::Other, ora.mid(4, 5).toInt());
}

// Tells formatDate() which elements go to dateName(); the others go to dateElement(), which
// rejects names.
bool isNameElement(const QString& element)
{
    return element == QLatin1String("MONTH") || element == QLatin1String("MON") || element == QLatin1String("DAY")
           || element == QLatin1String("DY");
}

// A name follows the case the element was written in: MONTH, Month, month.
QString inCaseOf(const QString& written, const QString& name)
{
    // The first two letters decide, so the element must not be empty. Names arrive in capitals,
    // which is why the last case returns them unchanged.
    if (written.at(0).isLower())
        return name.toLower();
    if (written.size() > 1 && written.at(1).isLower()) {
        QString out = name.toLower();
        // A letter after a non-letter starts a word: "Day" turns "TERÇA-FEIRA" into "Terça-Feira".
        bool start = true;
        for (QChar& c : out) {
            if (start && c.isLetter())
                c = c.toUpper();
            start = !c.isLetter();
        }
        return out;
    }
    return name;
}

// Longest element first, so "MONTH" wins over "MON" and "MM".
const QStringList& dateElements()
{
    // What a new entry must respect is that no element follows its own prefix: DDD stands before
    // DD and D, or it would be read as DD and then D. It also needs a branch in dateElement() or
    // dateName().
    static const QStringList elements{"YYYY", "MONTH", "HH24", "HH12", "YYY", "MON", "DAY", "DDD", "RRRR", "YY", "RR",
                                      "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "Q", "D", "J"};
    return elements;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

QString OracleFormat::numberText(double value)
{
    // Not a number and infinity have no decimal digits, so they are answered before Decimal is
    // asked.
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("~");
    return Decimal::fromDouble(value).oracleText();
}

// Number models of digits (9, 0), separators (. , D G) and FM; a position is kept
// for the sign, as Oracle does ("09" of 1 is " 01").
QString OracleFormat::formatNumber(double value, const QString& format)
{
    QString model = format.toUpper();
    // True when the model starts with FM, which means that the padding blanks are dropped.
    const bool fill = model.startsWith(QLatin1String("FM"));
    if (fill)
        model.remove(0, 2);
    // D and G are reduced to the point and the comma, so the code below knows one spelling:
    // "9G999D00" becomes "9,999.00".
    model.replace(QLatin1Char('D'), QLatin1Char('.')).replace(QLatin1Char('G'), QLatin1Char(','));
    for (QChar c : model) {
        if (!QStringLiteral("90.,").contains(c))
            throw formatError(QStringLiteral("ORA-01481: invalid number format model"));
    }
    const int point = int(model.indexOf(QLatin1Char('.')));
    const QString integerModel = point < 0 ? model : model.left(point);
    const int decimals = point < 0 ? 0 : int(model.size()) - point - 1;
    // The sign is set aside and the number is rounded to the model's decimals: 1234.5 under
    // "9,999.00" gives "1234.50", split into "1234" and "50".
    const QString digits = QString::number(std::fabs(value), 'f', decimals);
    QString integerPart = digits.section(QLatin1Char('.'), 0, 0);
    const QString fraction = digits.section(QLatin1Char('.'), 1);
    const int integerSlots = int(integerModel.count(QLatin1Char('9')) + integerModel.count(QLatin1Char('0')));
    // A zero before the point is written only if the model has a 0 there: 0.5 under "9.9" ends as
    // "  .5", under "0.9" as " 0.5".
    if (integerPart == QLatin1String("0") && !integerModel.contains(QLatin1Char('0')) && decimals > 0)
        integerPart.clear();
    // A number too long for its slots is shown as hash signs, one more than the format has
    // characters, for the sign: 1234 under "999" gives "####".
    if (integerPart.size() > integerSlots)
        return QString(int(format.size()) + 1, QLatin1Char('#'));
    const int firstZero = int(integerModel.indexOf(QLatin1Char('0')));
    QString out;
    // Aligns the digits to the right. For 12 under "9,999" there are two digits and four slots, so
    // the index starts at -2 and the first two slots get no digit.
    int digitIndex = int(integerPart.size()) - integerSlots;  // negative while in leading slots
    for (int i = 0; i < integerModel.size(); ++i, ++digitIndex) {
        const QChar m = integerModel[i];
        if (m == QLatin1Char(',')) {
            // A comma takes no digit, so this cancels the step the loop makes.
            --digitIndex;
            // Before the first digit a comma would stand alone, so it becomes a blank and keeps
            // the width.
            out += out.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(",");
            continue;
        }
        // Leading slots are blank up to the model's first 0 and zeros from there on: 7 under
        // "9099" gives " 007" before the sign position is added.
        if (digitIndex >= 0)
            out += integerPart[digitIndex];
        else
            out += (firstZero >= 0 && i >= firstZero) ? QStringLiteral("0") : QStringLiteral(" ");
    }
    if (decimals > 0)
        out += QLatin1Char('.') + fraction;
    QString trimmed = out.trimmed();
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    if (fill)
        return sign + trimmed;
    // The padding goes before the sign, so that the minus touches the number: -12 under "9,999"
    // gives "   -12", six characters like the positive "    12".
    const int pad = int(out.size() - trimmed.size());
    return QString(pad, QLatin1Char(' ')) + (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + trimmed;
}

// Looks at each position for quoted text, then FM, then an element, and copies what is left if it
// is punctuation. 5 March 2024 gives "05/03/2024" under "DD/MM/YYYY" and "5/3/2024" under
// "FMDD/MM/YYYY".
QString OracleFormat::formatDate(const QDateTime& value, const QString& format, const QString& language)
{
    QString out;
    bool fill = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Quoted text comes first, so that its letters are not taken for elements. Without a
        // closing quote the rest of the format is literal.
        if (c == QLatin1Char('"')) {
            const int close = int(format.indexOf(QLatin1Char('"'), i + 1));
            out += format.mid(i + 1, close < 0 ? -1 : close - i - 1);
            i = close < 0 ? int(format.size()) : close + 1;
            continue;
        }
        if (format.mid(i, 2).compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) {
            // FM is a switch: a second one brings the padding back for the elements after it.
            fill = !fill;
            i += 2;
            continue;
        }
        bool matched = false;
        for (const QString& element : dateElements()) {
            // Kept as written, since a name takes its case from it.
            const QString written = format.mid(i, element.size());
            if (written.compare(element, Qt::CaseInsensitive) == 0) {
                out += isNameElement(element) ? inCaseOf(written, dateName(value, element, fill, language))
                                              : dateElement(value, element, fill);
                i += int(element.size());
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // A letter or digit that belongs to no element is an error, not literal text; literal
        // words need quotes.
        if (c.isLetterOrNumber())
            throw formatError(QStringLiteral("ORA-01821: date format not recognized"));
        out += c;
        ++i;
    }
    return out;
}

QString OracleFormat::dateElement(const QDateTime& value, const QString& element, bool fillMode)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // With fillMode set, leading zeros are left out; otherwise the number is filled up to the
    // width.
    const auto number = [fillMode](int v, int width) {
        return fillMode ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
    };
    if (element == QLatin1String("YYYY") || element == QLatin1String("RRRR")) return number(d.year(), 4);
    if (element == QLatin1String("YYY")) return number(d.year() % 1000, 3);
    if (element == QLatin1String("YY") || element == QLatin1String("RR")) return twoDigits(d.year() % 100);
    if (element == QLatin1String("MM")) return number(d.month(), 2);
    if (element == QLatin1String("DD")) return number(d.day(), 2);
    if (element == QLatin1String("DDD")) return number(d.dayOfYear(), 3);
    if (element == QLatin1String("HH24")) return number(t.hour(), 2);
    // The twelve-hour clock has no zero: hour 0 and hour 12 are both 12, and 13 is 1.
    if (element == QLatin1String("HH") || element == QLatin1String("HH12")) return number(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2);
    if (element == QLatin1String("MI")) return number(t.minute(), 2);
    if (element == QLatin1String("SS")) return number(t.second(), 2);
    // Either spelling in the format writes the half of the day that the time is in.
    if (element == QLatin1String("AM") || element == QLatin1String("PM")) return t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    // Integer division groups the months by three: May gives 4 / 3 + 1, the second quarter.
    if (element == QLatin1String("Q")) return QString::number((d.month() - 1) / 3 + 1);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0 before 1 is added, and
    // Saturday becomes 7.
    if (element == QLatin1String("D")) return QString::number(d.dayOfWeek() % 7 + 1);  // Sunday is 1
    if (element == QLatin1String("J")) return QString::number(d.toJulianDay());
    throw formatError(QStringLiteral("ORA-01821: date format not recognized"));
}

// Month and day names in the session's date language: Brazilian Portuguese unless
// ENGLISH or AMERICAN is asked for. Without FM a name is padded to the longest
// name of its kind in that language, as Oracle pads it.
QString OracleFormat::dateName(const QDateTime& value, const QString& element, bool fillMode, const QString& language)
{
    // The month lists start at January and the day lists at Monday, in Qt's order, and are indexed
    // by number less one, so the date must be valid.
    static const QStringList months{"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                    "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    static const QStringList shortMonths{"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    static const QStringList days{"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
                                  "SÁBADO", "DOMINGO"};
    static const QStringList shortDays{"SEG", "TER", "QUA", "QUI", "SEX", "SÁB", "DOM"};
    const QString lang = language.trimmed().toUpper();
    const bool english = lang == QLatin1String("ENGLISH") || lang == QLatin1String("AMERICAN");
    const QLocale locale(QLocale::English);
    const QDate d = value.date();
    // The short names return before the padding below, with or without FM.
    if (element == QLatin1String("MON"))
        return english ? locale.monthName(d.month(), QLocale::ShortFormat).toUpper() : shortMonths[d.month() - 1];
    if (element == QLatin1String("DY"))
        return english ? locale.dayName(d.dayOfWeek(), QLocale::ShortFormat).toUpper() : shortDays[d.dayOfWeek() - 1];
    const bool month = element == QLatin1String("MONTH");
    const QString name = month ? (english ? locale.monthName(d.month()).toUpper() : months[d.month() - 1])
                               : (english ? locale.dayName(d.dayOfWeek()).toUpper() : days[d.dayOfWeek() - 1]);
    // The longest names are SEPTEMBER and WEDNESDAY with 9 letters, FEVEREIRO with 9 and
    // SEGUNDA-FEIRA with 13 characters. MAIO is therefore followed by five blanks.
    const int width = english ? 9 : (month ? 9 : 13);
    return fillMode ? name : name.leftJustified(width);
}

// Each impossible field has its own Oracle error; a day that exists in no month
// (32) is ORA-01847, one that does not exist in this month (31/02) ORA-01839.
namespace {

void checkDateFields(int year, int month, int day, int hour, int minute, int second)
{
    if (year == 0 || year > 9999)
        throw formatError(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"));
    if (month < 1 || month > 12)
        throw formatError(QStringLiteral("ORA-01843: not a valid month"));
    if (day < 1 || day > 31)
        throw formatError(QStringLiteral("ORA-01847: day of month must be between 1 and last day of month"));
    // Year and month have been checked by now, so a refusal by QDate can only concern the day.
    if (!QDate(year, month, day).isValid())
        throw formatError(QStringLiteral("ORA-01839: date not valid for month specified"));
    // parseDate() reads digits without a sign, so the time fields cannot be negative and need only
    // an upper limit.
    if (hour > 23)
        throw formatError(QStringLiteral("ORA-01850: hour must be between 0 and 23"));
    if (minute > 59)
        throw formatError(QStringLiteral("ORA-01851: minutes must be between 0 and 59"));
    if (second > 59)
        throw formatError(QStringLiteral("ORA-01852: seconds must be between 0 and 59"));
}

} // namespace

// Reads a date by the format's numeric elements; separators in the text may be
// any non-digit, as Oracle's lenient conversion allows.
QDateTime OracleFormat::parseDate(const QString& text, const QString& format)
{
    const QString model = format.isEmpty() ? QStringLiteral("DD/MM/YYYY HH24:MI:SS") : format.toUpper();
    // A field that the format or the text leaves out keeps its value from here: "05/2024" under
    // "MM/YYYY" is 1 May 2024 at midnight.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool pm = false;
    int pos = 0;
    int i = 0;
    // Skips separators, then takes at most maxDigits digits. The limit lets "20240301" be read
    // under "YYYYMMDD" as 2024, 3 and 1, and fewer digits are accepted too, as in "1/3/2024". A
    // letter or the end of the text where a digit is due raises ORA-01861.
    const auto readNumber = [&](int maxDigits) {
        while (pos < text.size() && !text[pos].isDigit() && !text[pos].isLetter())
            ++pos;
        const int start = pos;
        while (pos < text.size() && text[pos].isDigit() && pos - start < maxDigits)
            ++pos;
        if (pos == start)
            throw formatError(QStringLiteral("ORA-01861: literal does not match format string"));
        return text.mid(start, pos - start).toInt();
    };
    while (i < model.size()) {
        QString element;
        for (const QString& e : dateElements()) {
            if (model.mid(i, e.size()) == e) {
                element = e;
                break;
            }
        }
        // A character of the format that starts no element is passed over and not compared with
        // the text.
        if (element.isEmpty()) {
            ++i;
            continue;
        }
        i += int(element.size());
        if (pos >= text.size())
            break;  // a shorter text leaves the rest of the date at its start
        // Two-digit years below 50 fall in the 2000s and the others in the 1900s: 49 is 2049 and
        // 50 is 1950. Elements that can be written but not read here, such as MONTH, DDD or Q, end
        // in the last branch with ORA-01821.
        if (element == QLatin1String("YYYY") || element == QLatin1String("RRRR")) year = readNumber(4);
        else if (element == QLatin1String("YY") || element == QLatin1String("RR")) { year = readNumber(2); year += year < 50 ? 2000 : 1900; }
        else if (element == QLatin1String("MM")) month = readNumber(2);
        else if (element == QLatin1String("DD")) day = readNumber(2);
        else if (element == QLatin1String("HH24") || element == QLatin1String("HH") || element == QLatin1String("HH12")) hour = readNumber(2);
        else if (element == QLatin1String("MI")) minute = readNumber(2);
        else if (element == QLatin1String("SS")) second = readNumber(2);
        else if (element == QLatin1String("AM") || element == QLatin1String("PM")) {
            // The text decides, not the format: "PM" in the text means afternoon even where the
            // format says AM.
            while (pos < text.size() && !text[pos].isLetter())
                ++pos;
            pm = text.mid(pos, 2).compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            pos += 2;
        } else
            throw formatError(QStringLiteral("ORA-01821: date format not recognized"));
    }
    if (pm && hour < 12)
        hour += 12;
    // Checked before the date is built, because QDate and QTime would turn a bad field into an
    // invalid value without saying which one it was.
    checkDateFields(year, month, day, hour, minute, second);
    return wallClock(QDate(year, month, day), QTime(hour, minute, second));
}

// The format names the unit to keep, as a whole word and not element by element; what is smaller
// goes back to its start. An empty format cuts to the day.
QDateTime OracleFormat::truncateDate(const QDateTime& value, const QString& format)
{
    const QString f = format.isEmpty() ? QStringLiteral("DD") : format.toUpper();
    const QDate d = value.date();
    const QTime t = value.time();
    if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J"))
        return wallClock(d, QTime(0, 0));
    if (f == QLatin1String("MM") || f == QLatin1String("MON") || f == QLatin1String("MONTH") || f == QLatin1String("RM"))
        return wallClock(QDate(d.year(), d.month(), 1), QTime(0, 0));
    if (f == QLatin1String("YYYY") || f == QLatin1String("YEAR") || f == QLatin1String("YY") || f == QLatin1String("Y")
        || f == QLatin1String("YYY") || f == QLatin1String("SYYYY") || f == QLatin1String("RRRR"))
        return wallClock(QDate(d.year(), 1, 1), QTime(0, 0));
    // The division drops the place within the quarter: August gives 7 / 3 * 3 + 1 = 7, so 1 July.
    if (f == QLatin1String("Q"))
        return wallClock(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1), QTime(0, 0));
    if (f == QLatin1String("HH") || f == QLatin1String("HH24") || f == QLatin1String("HH12"))
        return wallClock(d, QTime(t.hour(), 0));
    if (f == QLatin1String("MI"))
        return wallClock(d, QTime(t.hour(), t.minute()));
    // Back to Monday, which Qt numbers 1: a Monday moves by 0 days and a Sunday by -6.
    if (f == QLatin1String("IW"))
        return wallClock(d.addDays(1 - d.dayOfWeek()), QTime(0, 0));
    // Back to Sunday: 7 % 7 leaves a Sunday where it is, and a Wednesday moves back 3 days.
    if (f == QLatin1String("D") || f == QLatin1String("DY") || f == QLatin1String("DAY"))
        return wallClock(d.addDays(-(d.dayOfWeek() % 7)), QTime(0, 0));
    throw formatError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

// ROUND of a date: up to the next unit from its half (noon, the 16th, the 1st of
// July, the 16th of a quarter's second month, half past, 30 seconds).
QDateTime OracleFormat::roundDate(const QDateTime& value, const QString& format)
{
    const QString f = format.isEmpty() ? QStringLiteral("DD") : format.toUpper();
    const QDate d = value.date();
    // Truncates with the same unit, so the branches below need only move the date into the right
    // one.
    const auto truncated = [&](const QDateTime& v) { return truncateDate(v, f); };
    const auto isOneOf = [&](std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (f == QLatin1String(name))
                return true;
        }
        return false;
    };
    // Adding half a unit carries the upper half over the border: noon on 1 March becomes 2 March
    // at midnight, while 11:59:59 stays on 1 March. Hours and minutes work alike.
    if (isOneOf({"DD", "DDD", "J"}))
        return truncated(value.addSecs(12 * 3600));
    if (isOneOf({"HH", "HH24", "HH12"}))
        return truncated(value.addSecs(30 * 60));
    if (f == QLatin1String("MI"))
        return truncated(value.addSecs(30));
    // Months differ in length, so the day is compared instead: 16 March goes to 1 March and then
    // to 1 April, 15 March back to 1 March.
    if (isOneOf({"MM", "MON", "MONTH", "RM"}))
        return truncated(d.day() >= 16 ? addMonths(truncated(value), 1) : value);
    if (isOneOf({"YYYY", "YEAR", "YY", "Y", "YYY", "SYYYY", "RRRR"}))
        return truncated(d.month() >= 7 ? wallClock(QDate(d.year() + 1, 1, 1), QTime(0, 0)) : value);
    if (f == QLatin1String("Q")) {
        // Counts 0 to 2 within the quarter. 16 May has 1 and a day from 16 on, so it goes from 1
        // April to 1 July; 15 May goes back to 1 April.
        const int monthInQuarter = (d.month() - 1) % 3;
        const bool upper = monthInQuarter == 2 || (monthInQuarter == 1 && d.day() >= 16);
        return truncated(upper ? addMonths(truncated(value), 3) : value);
    }
    throw formatError(QStringLiteral("ORA-01898: too many precision specifiers"));
}

// The last day of a month stays the last day (31 Jan + 1 month = 28/29 Feb,
// 28 Feb + 1 month = 31 Mar), as Oracle's ADD_MONTHS does.
QDateTime OracleFormat::addMonths(const QDateTime& value, int months)
{
    const QDate d = value.date();
    // Moves from the first of the month, which exists in every month, and picks the day
    // afterwards; negative months go back.
    const QDate firstOfTarget = QDate(d.year(), d.month(), 1).addMonths(months);
    const bool lastDayOfMonth = d.day() == d.daysInMonth();
    // 30 January 2023 plus one month is cut to 28 February, while 30 April, a last day, becomes 31
    // May.
    const int day = lastDayOfMonth ? firstOfTarget.daysInMonth() : std::min(d.day(), firstOfTarget.daysInMonth());
    return wallClock(QDate(firstOfTarget.year(), firstOfTarget.month(), day), value.time());
}

// Keeps the time of day: 10 February 2024 08:30 gives 29 February 2024 08:30.
QDateTime OracleFormat::lastDay(const QDateTime& value)
{
    const QDate d = value.date();
    return wallClock(QDate(d.year(), d.month(), d.daysInMonth()), value.time());
}

} // namespace db
