#pragma once

#include <QDateTime>

namespace db {

// Dates are stored as REAL Julian day numbers (SQLite's own convention: day 2451544.5
// is 2000-01-01 00:00), so that date arithmetic in days works as in Oracle.
//
// A stored date is a wall-clock reading with no time zone, as Oracle's DATE. The
// engine hands it out as a QDateTime in Qt::UTC whose date and time are that reading:
// local time cannot hold every reading (where summer time starts at midnight, as it
// did in Brazil, 2018-11-04 00:00 does not exist and a local QDateTime of it is
// invalid), and a UTC value is built without the zone look-ups that made reading
// dates the slowest part of a fetch. Date-times given to the engine, whatever their
// Qt::TimeSpec, are taken by their date and time fields.
double toJulian(const QDateTime& dateTime);
QDateTime fromJulian(double julianDay);

// The engine's form of a wall-clock reading.
QDateTime wallClock(const QDate& date, const QTime& time = QTime(0, 0));
QDateTime wallClock(const QDateTime& dateTime);

// Days from one reading to another, by their date and time fields.
double daysBetween(const QDateTime& from, const QDateTime& to);

} // namespace db
