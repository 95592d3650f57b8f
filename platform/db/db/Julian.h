#pragma once

#include <QDateTime>

namespace db {

// Dates are stored as REAL Julian day numbers (SQLite's own convention: day 2451544.5
// is 2000-01-01 00:00), so that date arithmetic in days works as in Oracle.
// Date-times are naive local times; no time zone is applied either way.
double toJulian(const QDateTime& dateTime);
QDateTime fromJulian(double julianDay);

} // namespace db
