/*
 * Stores a parameter's value together with its type, so that a null still carries the type it was
 * set with. The typed setters normalise their input, and setValue picks one of them from the
 * variant's own type.
 */
#include "db/Param.h"

#include "db/Julian.h"
#include "db/ValueConversion.h"

namespace db {

void Param::setAsFloat(double v)
{
    m_type = FieldType::Float;
    m_value = QVariant(v);
}

void Param::setAsInteger(qint64 v)
{
    m_type = FieldType::Integer;
    m_value = QVariant(v);
}

// As in Oracle, an empty text travels as null.
void Param::setAsString(const QString& v)
{
    m_type = FieldType::Text;
    m_value = v.isEmpty() ? QVariant() : QVariant(v);
}

void Param::setAsDateTime(const QDateTime& v)
{
    m_type = FieldType::DateTime;
    // wallClock keeps the date and time fields and only relabels them as UTC: 14:30 local time is
    // stored as 14:30, not shifted. An invalid date-time becomes null.
    m_value = v.isValid() ? QVariant(wallClock(v)) : QVariant();
}

void Param::setAsBlob(const QByteArray& v)
{
    m_type = FieldType::Blob;
    // Unlike text, an empty byte array is kept as a value and does not turn into null.
    m_value = QVariant(v);
}

void Param::setAsMemo(const QString& v)
{
    m_type = FieldType::Memo;
    m_value = v.isEmpty() ? QVariant() : QVariant(v);
}

void Param::setValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: setAsInteger(v.toLongLong()); break;
    case QMetaType::Bool: setAsInteger(v.toBool() ? 1 : 0); break;
    case QMetaType::Double:
    case QMetaType::Float: setAsFloat(v.toDouble()); break;
    case QMetaType::QString: setAsString(v.toString()); break;
    case QMetaType::QDateTime: setAsDateTime(v.toDateTime()); break;
    case QMetaType::QDate: setAsDateTime(wallClock(v.toDate(), QTime(0, 0))); break;
    case QMetaType::QByteArray: setAsBlob(v.toByteArray()); break;
    default:
        // An invalid variant carries no type, so clear() leaves the declared one in place.
        if (!v.isValid() || v.isNull())
            clear();
        else
            setAsString(v.toString());
    }
}

void Param::setTypedValue(const QVariant& v, FieldType type)
{
    m_type = type;
    m_value = isNullValue(v) ? QVariant() : convertForField(v, type, m_name);
}

void Param::clear()
{
    m_value = QVariant();
}

QString Param::asString() const
{
    return valueToText(m_value);
}

double Param::asFloat() const
{
    return valueToFloat(m_value);
}

} // namespace db
