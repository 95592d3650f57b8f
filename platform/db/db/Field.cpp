/*
 * Gives typed access to one column of the query's current record. The field holds no value itself:
 * a read fetches a QVariant from the query's private part by column index and converts it on the
 * way out. The setters all end in setValue, which checks the state and the read-only flag,
 * converts to the field's type and hands the result back to the query. A new setter should take
 * the same path, or those checks are lost.
 */
#include "db/Field.h"

#include "db/DbError.h"
#include "db/Format.h"
#include "db/Query.h"
#include "db/QueryPrivate.h"
#include "db/ValueConversion.h"

namespace db {

// The query is kept by reference, so it must outlive the field.
Field::Field(Query& query, int index, const QString& name, FieldType type)
    : m_query(query), m_index(index), m_name(name), m_type(type)
{
}

QVariant Field::value() const
{
    return m_query.d().fieldValue(m_index);
}

QVariant Field::oldValue() const
{
    return m_query.d().fieldOldValue(m_index);
}

bool Field::isNull() const
{
    return isNullValue(value());
}

QString Field::asString() const
{
    return valueToText(value());
}

double Field::asFloat() const
{
    return valueToFloat(value());
}

qint64 Field::asInteger() const
{
    return valueToInteger(value());
}

Decimal Field::asDecimal() const
{
    // Fetched once, so the null test, the type switch and the conversion all work on the same
    // value.
    const QVariant v = value();
    if (isNullValue(v))
        return {};
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return Decimal::fromInteger(v.toLongLong());
    case QMetaType::Double:
        return Decimal::fromDouble(v.toDouble());
    default:
        // Plain notation such as "12.5" is tried first. Only text that does not parse that way is
        // read with the user's separators.
        if (const auto parsed = Decimal::parse(valueToText(v)))
            return *parsed;
        return Decimal::fromDouble(valueToFloat(v));  // the user's own notation (1.234,5), or DbError
    }
}

QDateTime Field::asDateTime() const
{
    return valueToDateTime(value());
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    // Binary data is returned untouched. Anything else becomes the UTF-8 bytes of its text form.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return valueToText(v).toUtf8();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Only the first letter counts for T, S and Y, whatever its case, while "1" must be the
        // whole text: "yes" is true, "10" and "0" are false.
        const QString t = v.toString().trimmed().toUpper();
        return t.startsWith(QLatin1Char('T')) || t.startsWith(QLatin1Char('S')) || t.startsWith(QLatin1Char('Y'))
            || t == QLatin1String("1");
    }
    return valueToFloat(v) != 0.0;
}

QString Field::displayText() const
{
    return valueToDisplayText(value(), m_type, m_displayFormat);
}

void Field::setValue(const QVariant& value)
{
    QueryPrivate& d = m_query.d();
    // State, read-only flag and conversion come before the store, so a throw from any of them
    // leaves the record's value as it was.
    if (d.state != DataSetState::Edit && d.state != DataSetState::Insert)
        throw DbError(QStringLiteral("Dataset not in edit or insert mode"));
    if (m_readOnly)
        throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(m_name));
    d.setFieldValue(*this, convertForField(value, m_type, m_name));
}

void Field::setAsString(const QString& text)
{
    // Typed text is read with the user's settings (a date as dd/mm/yyyy, 1.234,5).
    if (text.isEmpty() || m_type == FieldType::Text || m_type == FieldType::Memo || m_type == FieldType::Unknown) {
        setValue(text.isEmpty() ? QVariant() : QVariant(text));
        return;
    }
    if (m_type == FieldType::DateTime) {
        const QDateTime parsed = parseDateTime(text);
        // Text of blanks alone is not empty, so it gets past the null case above and is refused
        // here.
        if (!parsed.isValid())
            throw DbError(QStringLiteral("'%1' is not a valid date (field '%2')").arg(text, m_name));
        setValue(parsed);
        return;
    }
    // Number and blob fields leave the reading of the text to the conversion in setValue.
    setValue(QVariant(text));
}

void Field::setAsFloat(double v)
{
    setValue(QVariant(v));
}

void Field::setAsInteger(qint64 v)
{
    setValue(QVariant(v));
}

void Field::setAsDecimal(const Decimal& v)
{
    // 2.0 is stored as the integer 2 and 2.5 as a double. A whole number beyond 64 bits also takes
    // the double path.
    if (const auto whole = v.toInteger())
        setValue(QVariant(*whole));
    else
        setValue(QVariant(v.toDouble()));
}

void Field::setAsDateTime(const QDateTime& v)
{
    setValue(v.isValid() ? QVariant(v) : QVariant());
}

void Field::setAsBytes(const QByteArray& v)
{
    setValue(QVariant(v));
}

void Field::clear()
{
    setValue(QVariant());
}

bool Field::isModified() const
{
    // For a column that is not a large object the answer is false without asking the query.
    return isBlob() && m_query.d().fieldModified(m_index);
}

} // namespace db
