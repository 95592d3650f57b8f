#pragma once

#include <QDateTime>
#include <QString>

namespace db {

// Picture formats with the process-wide FormatSettings:
//  formatDateTime("dd/mm/yyyy hh:nn:ss", dt); an empty pattern means the short date
//  format, plus the long time format when the time is not midnight.
//  formatFloat("#,##0.00", 1234.5) -> "1.234,50"; an empty pattern gives the
//  shortest text of the value with the decimal separator.
QString formatDateTime(const QString& pattern, const QDateTime& value);
QString formatFloat(const QString& pattern, double value);

// Parses text typed by a user with the short date format (and an optional time);
// returns an invalid QDateTime when the text is not a date.
QDateTime parseDateTime(const QString& text);
// Parses a number typed by a user (decimal separator of the settings; thousands
// separators allowed); ok is false when the text is not a number.
double parseFloat(const QString& text, bool* ok);

} // namespace db
