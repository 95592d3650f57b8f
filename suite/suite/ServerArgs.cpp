/*
 * Reads a server function's untyped arguments as optional numbers, dates or text; each reader goes
 * through isNull() first, so an index out of range behaves like a null argument.
 */
#include "suite/ServerArgs.h"

#include "db/Julian.h"
#include "db/ValueConversion.h"

#include <QDateTime>
#include <cmath>

namespace suite {

bool ServerArgs::isNull(int index) const
{
    if (index < 0 || index >= m_args.size())
        return true;
    const QVariant& value = m_args.at(index);
    return !value.isValid() || value.isNull();
}

std::optional<double> ServerArgs::number(int index) const
{
    if (isNull(index))
        return std::nullopt;
    bool ok = false;
    const double value = m_args.at(index).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> ServerArgs::integer(int index) const
{
    const auto value = number(index);
    if (!value)
        return std::nullopt;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return qint64(std::llround(*value));
}

std::optional<double> ServerArgs::julian(int index) const
{
    if (isNull(index))
        return std::nullopt;
    const QVariant& value = m_args.at(index);
    // Text that does not parse as a date falls through to number(), so a Julian day written as
    // text is still read.
    if (value.typeId() == QMetaType::QString) {
        const QDateTime parsed = db::parseSqlDateTime(value.toString());
        if (parsed.isValid())
            return db::toJulian(parsed);
    }
    return number(index);
}

QString ServerArgs::text(int index) const
{
    return isNull(index) ? QString() : m_args.at(index).toString();
}

double ServerArgs::dayStart(double julian)
{
    // Julian days begin at noon, so midnight lies at .5: 2460000.75 becomes 2460000.25, floors to
    // 2460000 and gives 2460000.5.
    return std::floor(julian - 0.5) + 0.5;
}

double ServerArgs::monthStart(double julian, int monthsAway)
{
    const QDate date = db::fromJulian(julian).date();
    // Starting from day 1 keeps the date valid in every month; a negative monthsAway goes back.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(monthsAway);
    return db::toJulian(db::wallClock(first, QTime(0, 0)));
}

} // namespace suite
