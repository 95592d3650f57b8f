/*
 * Turns a cell into a number, a whole code or a date, or into the reason it was refused. Each
 * parser first takes a value the file already typed, then trims the text, refuses an empty one,
 * and checks its shape before converting it. Nothing is kept between calls except the compiled
 * patterns, and a refusal carries a default value, so callers must check the reason before using
 * it.
 */
#include "sheet/ValueParser.h"

#include <QRegularExpression>

#include <cmath>

namespace sheet {

namespace {

// Integer part with optional thousands dots, optional decimal comma.
const QRegularExpression& decimalPattern()
{
    // Groups: sign, integer part, decimals. Once a dot appears, each group after it needs exactly
    // three digits, so "1.000" matches and "1.00" or "1000.000" does not.
    static const QRegularExpression re(
        QStringLiteral("^([-+]?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?$"));
    return re;
}

// Largest magnitude whose every whole number a double holds exactly.
constexpr double kMaxExactWhole = 9007199254740992.0;

Parsed<qint64> wholeFromDouble(double v)
{
    // Must come first: infinity equals its own floor and would pass the whole-number test below.
    if (!std::isfinite(v))
        return Parsed<qint64>::refused(Reason::NotANumber);
    if (v < 0 || v != std::floor(v))
        return Parsed<qint64>::refused(Reason::NotWhole);
    // Keeps the cast below within the range of qint64, where it is exact.
    if (v > kMaxExactWhole)
        return Parsed<qint64>::refused(Reason::OutOfRange);
    return {static_cast<qint64>(v), Reason::None};
}

bool onlyDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool onlyZeros(const QString& s)
{
    return !s.isEmpty() && s.count(u'0') == s.size();
}

} // namespace

Parsed<double> ValueParser::decimal(const Cell& cell)
{
    if (cell.kind == CellKind::Number)
        return {cell.number, Reason::None};
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return Parsed<double>::refused(Reason::EmptyValue);
    const auto m = decimalPattern().match(text);
    if (!m.hasMatch()) {
        // Digits with dots or commas in some other arrangement: a number written
        // another way, which we will not guess at.
        static const QRegularExpression numberish(QStringLiteral("^[-+]?[\\d.,]*\\d[\\d.,]*$"));
        // "1.5" is digits in another arrangement, so AmbiguousNumber; "abc" is NotANumber.
        return Parsed<double>::refused(numberish.match(text).hasMatch() ? Reason::AmbiguousNumber
                                                                        : Reason::NotANumber);
    }
    QString plain = m.captured(1) + m.captured(2).remove(u'.');
    if (!m.captured(3).isEmpty())
        plain += u'.' + m.captured(3);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return Parsed<double>::refused(Reason::OutOfRange);
    return {v, Reason::None};
}

Parsed<qint64> ValueParser::code(const Cell& cell)
{
    if (cell.kind == CellKind::Number)
        return wholeFromDouble(cell.number);
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return Parsed<qint64>::refused(Reason::EmptyValue);
    // The first dot or comma (a regular expression here was made anew, and compiled,
    // for every cell: a large file's codes spent most of their time on it).
    qsizetype sep = -1;
    for (qsizetype i = 0; i < text.size() && sep < 0; ++i)
        if (text.at(i) == u'.' || text.at(i) == u',')
            sep = i;
    const QString whole = sep < 0 ? text : text.left(sep);
    const QString fraction = sep < 0 ? QString() : text.mid(sep + 1);
    // Tested before the digit check, which would call "-5" NotANumber because of its sign.
    if (text.startsWith(u'-') && onlyDigits(whole.mid(1)))
        return Parsed<qint64>::refused(Reason::NotWhole);
    // Only the first separator splits the text, so "1.000,5" leaves the fraction "000,5" and is
    // refused here, as is ",5" with its empty whole part.
    if (!onlyDigits(whole) || (sep >= 0 && !onlyDigits(fraction)))
        return Parsed<qint64>::refused(Reason::NotANumber);
    // Only a dot is in doubt: "1,000" passes, its comma being decimal, and gives 1. decimal()
    // differs here, reading "1.000" as a thousand.
    if (sep >= 0 && text.at(sep) == u'.' && fraction.size() == 3)
        return Parsed<qint64>::refused(Reason::AmbiguousNumber);
    if (sep >= 0 && !onlyZeros(fraction))
        return Parsed<qint64>::refused(Reason::NotWhole);
    bool ok = false;
    const qint64 v = whole.toLongLong(&ok);
    // The same ceiling as for number cells, so a code is accepted or refused alike whether the
    // file holds it as text or as a number.
    if (!ok || v > static_cast<qint64>(kMaxExactWhole))
        return Parsed<qint64>::refused(Reason::OutOfRange);
    return {v, Reason::None};
}

Parsed<QDate> ValueParser::date(const Cell& cell)
{
    if (cell.kind == CellKind::Date)
        return cell.date.isValid() ? Parsed<QDate>{cell.date, Reason::None}
                                   : Parsed<QDate>::refused(Reason::NoSuchDate);
    const QString text = cell.text.trimmed();
    if (text.isEmpty())
        return Parsed<QDate>::refused(Reason::EmptyValue);
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const auto m = dmy.match(text);
    if (!m.hasMatch()) {
        // Tells a date written another way ("2026-12-31", "31/12/26") from a text that is no date.
        // It needs two digits at least, so "5" is NotADate.
        static const QRegularExpression dateLike(QStringLiteral("^\\d[\\d/.\\-]*\\d$"));
        return Parsed<QDate>::refused(dateLike.match(text).hasMatch() ? Reason::DateFormat
                                                                      : Reason::NotADate);
    }
    // QDate takes year, month, day, the reverse of the captured order.
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return Parsed<QDate>::refused(Reason::NoSuchDate);
    return {d, Reason::None};
}

} // namespace sheet
