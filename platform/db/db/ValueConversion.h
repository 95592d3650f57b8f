#pragma once

#include "db/FieldType.h"

#include <QString>
#include <QVariant>

namespace db {

// Conversions between stored values, field types and text, shared by fields,
// parameters and the row access of queries.

// The stored value read as the field type; best effort, never throws (a value that
// does not fit the type is returned as stored). Numbers in a DateTime field are Julian days.
QVariant readAsType(const QVariant& stored, FieldType type);

// A value given to a field, converted to the field's type; DbError naming the
// field when the value cannot be converted.
QVariant convertForField(const QVariant& value, FieldType type, const QString& fieldName);

// Text of a typed value with the process-wide settings (null -> "").
QString valueToText(const QVariant& value);
// Text for display: the picture format applied to numbers and dates.
QString valueToDisplayText(const QVariant& value, FieldType type, const QString& displayFormat);

// Numbers from values; DbError when a text is not a number.
double valueToFloat(const QVariant& value);
qint64 valueToInteger(const QVariant& value);
QDateTime valueToDateTime(const QVariant& value);

// Text written by SQL itself ("2024-03-01 10:00:00", "2024-03-01T10:00:00.250",
// "2024-03-01") as a stored reading; invalid when it is none of these.
QDateTime parseSqlDateTime(const QString& text);

bool isNullValue(const QVariant& value);
// The field type a value bound without one stands for (Unknown for none).
FieldType fieldTypeOfValue(const QVariant& value);
bool isNumericValue(const QVariant& value);

} // namespace db
