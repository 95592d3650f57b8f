/*
 * Converts values in two manners that share the text and number helpers. Reading a stored value,
 * through readAsType(), is lenient: what does not fit comes back as it was stored. Taking a value
 * in, through convertForField() and the valueTo functions it calls, is strict: a text that cannot
 * be converted raises DbError. Dates pass as numbers by way of Julian days in both directions, and
 * a date without a time counts as midnight.
 */
#include "db/ValueConversion.h"

#include "db/DbError.h"
#include "db/Format.h"
#include "db/Julian.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace db {

namespace {

DbError conversionError(const QVariant& value, const char* what)
{
    return DbError(QStringLiteral("'%1' is not a valid %2").arg(valueToText(value), QLatin1String(what)));
}

// Tries parseFloat() first and then the C locale, which has a decimal point whatever the settings
// are. On failure *out is left untouched, so callers must look at the result before using the
// number.
bool textToFloat(const QString& text, double* out)
{
    bool ok = false;
    double v = parseFloat(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (ok)
        *out = v;
    return ok;
}

QVariant readAsInteger(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong: return stored;
    // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    case QMetaType::Double: return QVariant(qint64(std::llround(stored.toDouble())));
    // Brought to one type, so a reader of an integer field meets qint64 whichever integer was
    // stored; true becomes 1.
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return QVariant(stored.toLongLong());
    case QMetaType::QString: {
        double v = 0;
        // A text that is no number stays a text, since reading must not fail.
        return textToFloat(stored.toString(), &v) ? QVariant(qint64(std::llround(v))) : stored;
    }
    default: return stored;
    }
}

QVariant readAsFloat(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::Double: return stored;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: return QVariant(stored.toDouble());
    case QMetaType::QString: {
        double v = 0;
        return textToFloat(stored.toString(), &v) ? QVariant(v) : stored;
    }
    default: return stored;
    }
}

QVariant readAsText(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::QString: return stored;
    case QMetaType::QByteArray: return QVariant(QString::fromUtf8(stored.toByteArray()));
    // Fifteen significant digits hide the binary remainder of a double: 0.1 + 0.2 reads as 0.3,
    // where seventeen would show 0.30000000000000004.
    case QMetaType::Double: return QVariant(QString::number(stored.toDouble(), 'g', 15));
    default: return QVariant(stored.toString());
    }
}

QVariant readAsDateTime(const QVariant& stored)
{
    switch (stored.typeId()) {
    case QMetaType::QDateTime:
        return stored.toDateTime().timeSpec() == Qt::UTC ? stored : QVariant(wallClock(stored.toDateTime()));
    case QMetaType::QDate: return QVariant(wallClock(stored.toDate(), QTime(0, 0)));
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int: return QVariant(fromJulian(stored.toDouble()));
    case QMetaType::QString: {
        const QDateTime dt = parseSqlDateTime(stored.toString());
        return dt.isValid() ? QVariant(dt) : stored;
    }
    default: return stored;
    }
}

QVariant readAsBlob(const QVariant& stored)
{
    // The counterpart of readAsText(), which decodes bytes as UTF-8.
    if (stored.typeId() == QMetaType::QString)
        return QVariant(stored.toString().toUtf8());
    return stored;
}

} // namespace

QDateTime parseSqlDateTime(const QString& text)
{
    // Date and time are read apart: a text without a zone read as local time is
    // invalid inside a summer-time gap, and stored readings have no zone.
    const qsizetype cut = std::max(text.indexOf(u'T'), text.indexOf(u' '));
    // A separator that is absent has index -1, so the larger index is the one present. In
    // "2024-03-01 10:00:00" the cut is 10: the first ten characters are the date, and the time
    // starts at 11.
    const QDate date = QDate::fromString(cut < 0 ? text : text.left(cut), Qt::ISODate);
    if (date.isValid()) {
        if (cut < 0)
            return wallClock(date);
        const QTime time = QTime::fromString(text.mid(cut + 1), Qt::ISODateWithMs);
        if (time.isValid())
            return wallClock(date, time);
    }
    // Reached when the date, or the time after the cut, could not be read alone.
    return wallClock(QDateTime::fromString(text, Qt::ISODateWithMs));
}

bool isNullValue(const QVariant& value)
{
    // A variant made with a type but without a value is valid and still null, so both tests are
    // needed.
    return !value.isValid() || value.isNull();
}

bool isNumericValue(const QVariant& value)
{
    // Bool is left out on purpose of the callers: valueToFloat() tests for it separately, and
    // valueToDateTime() refuses it.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

QVariant readAsType(const QVariant& stored, FieldType type)
{
    if (!stored.isValid())
        return stored;
    switch (type) {
    case FieldType::Integer: return readAsInteger(stored);
    case FieldType::Float: return readAsFloat(stored);
    case FieldType::Text:
    case FieldType::Memo: return readAsText(stored);
    case FieldType::DateTime: return readAsDateTime(stored);
    case FieldType::Blob: return readAsBlob(stored);
    case FieldType::Unknown: break;
    }
    return stored;
}

// The result is an invalid QVariant for null, whatever type the null came with. The text "abc"
// given to an Integer field F raises "'abc' is not a valid integer value (field 'F')".
QVariant convertForField(const QVariant& value, FieldType type, const QString& fieldName)
{
    if (isNullValue(value))
        return {};
    // As in Oracle, an empty text is null.
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    try {
        switch (type) {
        case FieldType::Integer: return QVariant(valueToInteger(value));
        case FieldType::Float: return QVariant(valueToFloat(value));
        case FieldType::Text:
        case FieldType::Memo:
            return value.typeId() == QMetaType::QByteArray ? QVariant(QString::fromUtf8(value.toByteArray()))
                                                           : QVariant(valueToText(value));
        case FieldType::DateTime: return QVariant(valueToDateTime(value));
        case FieldType::Blob:
            return value.typeId() == QMetaType::QByteArray ? value : QVariant(valueToText(value).toUtf8());
        case FieldType::Unknown:
            // Even without a known type a bare date becomes a date with time, so later code has
            // one date type to handle.
            return value.typeId() == QMetaType::QDate ? QVariant(wallClock(value.toDate(), QTime(0, 0))) : value;
        }
    } catch (const DbError& e) {
        // The valueTo functions do not know the field, so its name is added here; the category is
        // carried over for callers that branch on it.
        throw DbError(QStringLiteral("%1 (field '%2')").arg(e.message(), fieldName), e.category());
    }
    return value;
}

QString valueToText(const QVariant& value)
{
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Double:
    case QMetaType::Float: return formatFloat(QString(), value.toDouble());
    case QMetaType::QDateTime: return formatDateTime(QString(), value.toDateTime());
    case QMetaType::QDate: return formatDateTime(QString(), wallClock(value.toDate(), QTime(0, 0)));
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

QString valueToDisplayText(const QVariant& value, FieldType type, const QString& displayFormat)
{
    if (isNullValue(value))
        return {};
    if (displayFormat.isEmpty())
        return valueToText(value);
    if (value.typeId() == QMetaType::QDateTime)
        return formatDateTime(displayFormat, value.toDateTime());
    // A text counts as a number only in a numeric field. "007" in a text field is shown unchanged,
    // while in an Integer field the picture is applied to 7.
    const bool numericType = type == FieldType::Integer || type == FieldType::Float;
    if (isNumericValue(value) || (numericType && value.typeId() == QMetaType::QString)) {
        double v = 0;
        if (isNumericValue(value) || textToFloat(value.toString(), &v))
            return formatFloat(displayFormat, isNumericValue(value) ? value.toDouble() : v);
    }
    return valueToText(value);
}

// Null counts as 0, and a date gives its Julian day, which valueToDateTime() turns back into a
// date.
double valueToFloat(const QVariant& value)
{
    if (isNullValue(value))
        return 0.0;
    // Bool has to be caught before the text route below, because valueToText() would make it
    // "True", which is no number.
    if (isNumericValue(value) || value.typeId() == QMetaType::Bool)
        return value.toDouble();
    if (value.typeId() == QMetaType::QDateTime)
        return toJulian(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return toJulian(wallClock(value.toDate(), QTime(0, 0)));
    double v = 0;
    if (textToFloat(valueToText(value), &v))
        return v;
    throw conversionError(value, "floating point value");
}

qint64 valueToInteger(const QVariant& value)
{
    // Integers bypass the double, which holds whole numbers exactly only up to 53 bits:
    // 9007199254740993 would come back as 9007199254740992.
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        // Read as an integer first, for the same precision; a text with a fraction fails here and
        // is rounded from the double.
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return v;
        double d = 0;
        if (!textToFloat(value.toString(), &d))
            throw conversionError(value, "integer value");
        return qint64(std::llround(d));
    }
    // Dates, doubles, bools and an invalid value, which gives 0, take this way.
    return qint64(std::llround(valueToFloat(value)));
}

QDateTime valueToDateTime(const QVariant& value)
{
    if (isNullValue(value))
        return {};
    switch (value.typeId()) {
    case QMetaType::QDateTime: return wallClock(value.toDateTime());
    case QMetaType::QDate: return wallClock(value.toDate(), QTime(0, 0));
    case QMetaType::QString: {
        // The process-wide date format has the first say, so an ambiguous text is read as the user
        // writes it; the SQL form is the second choice.
        QDateTime dt = parseDateTime(value.toString());
        if (!dt.isValid())
            dt = parseSqlDateTime(value.toString().trimmed());
        if (!dt.isValid())
            throw conversionError(value, "date");
        return dt;
    }
    default:
        if (isNumericValue(value))
            return fromJulian(value.toDouble());
        throw conversionError(value, "date");
    }
}

// Bool maps to Integer and a bare date to DateTime, matching what convertForField() makes of them.
// Text is not reported as Memo, since the value alone cannot tell the two apart.
FieldType fieldTypeOfValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    case QMetaType::QString:
        return FieldType::Text;
    default:
        return FieldType::Unknown;
    }
}

} // namespace db
