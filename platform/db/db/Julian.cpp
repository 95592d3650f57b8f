#include "db/Julian.h"

#include <cmath>

namespace db {

namespace {
constexpr qint64 msecsPerDay = 86400000;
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
    const double shifted = julianDay + 0.5;
    qint64 day = qint64(std::floor(shifted));
    // Rounded to the millisecond: a REAL day count carries binary noise in its fraction.
    qint64 msecs = qint64(std::llround((shifted - double(day)) * double(msecsPerDay)));
    if (msecs >= msecsPerDay) {
        ++day;
        msecs -= msecsPerDay;
    }
    return wallClock(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(msecs)));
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
