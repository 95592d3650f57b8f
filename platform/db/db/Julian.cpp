#include "db/Julian.h"

#include <cmath>

namespace db {

namespace {
constexpr qint64 msecsPerDay = 86400000;
constexpr double unixEpochJulianDay = 2440587.5;
}

double toJulian(const QDateTime& dateTime)
{
    // QDate's Julian day number counts from noon; a stored day starts at midnight.
    const QDate date = dateTime.date();
    const qint64 msecs = dateTime.time().msecsSinceStartOfDay();
    return double(date.toJulianDay()) - 0.5 + double(msecs) / double(msecsPerDay);
}

QDateTime fromJulian(double julianDay)
{
    if (!std::isfinite(julianDay))
        return {};
    // Milliseconds from 1970-01-01 00:00 (Julian day 2440587.5), rounded: a REAL day
    // count carries binary noise in its fraction. Made from the count directly, the
    // value costs a grid reading dates far less than a date and a time put together.
    const double msecs = std::round((julianDay - unixEpochJulianDay) * double(msecsPerDay));
    return QDateTime::fromMSecsSinceEpoch(qint64(msecs), Qt::UTC);
}

QDateTime wallClock(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

QDateTime wallClock(const QDateTime& dateTime)
{
    if (!dateTime.isValid() || dateTime.timeSpec() == Qt::UTC)
        return dateTime;
    return wallClock(dateTime.date(), dateTime.time());
}

double daysBetween(const QDateTime& from, const QDateTime& to)
{
    return toJulian(to) - toJulian(from);
}

} // namespace db
