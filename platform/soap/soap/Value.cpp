/*
 * Implements a value that carries a kind and the content belonging to it, from nil and plain
 * scalars to whole objects and arrays. The factories set the kind and fill the one matching field,
 * and the other methods branch on the kind to pick the field to read. Cloning and comparing go
 * down through arrays and objects; an object in turn calls back here for each of its members.
 */
#include "soap/Value.h"

#include "soap/RemotableObject.h"
#include "soap/SoapError.h"

#include <QRegularExpression>

namespace soap {

// Defaulted here rather than in the header because destroying the held object needs the complete
// RemotableObject, whose own header includes that of Value.
Value::Value() = default;
Value::~Value() = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(Value&& other) noexcept = default;

Value::Value(Kind kind) : m_kind(kind) {}

Value::Value(const QString& text) : m_kind(Kind::Text), m_text(text) {}

Value::Value(const char* text) : Value(QString::fromUtf8(text)) {}

// A null pointer gives nil, so a value built here as an object has one to dereference, as
// comparison and describe() expect. The kind must be read before the pointer is moved, which
// requires m_kind to be declared ahead of m_object.
Value::Value(std::unique_ptr<RemotableObject> object)
    : m_kind(object ? Kind::Object : Kind::Null), m_object(std::move(object))
{
}

Value Value::integer(qint64 number)
{
    Value value(Kind::Integer);
    value.m_integer = number;
    return value;
}

Value Value::boolean(bool flag)
{
    Value value(Kind::Boolean);
    value.m_boolean = flag;
    return value;
}

bool Value::isDecimalText(const QString& text)
{
    // An optional sign, then digits with an optional fraction, or a bare fraction. "12", "-3." and
    // "+.5" pass; an empty text, ".", "1e3" and "1,5" do not. The pattern is compiled once.
    static const QRegularExpression pattern(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"));
    return pattern.match(text).hasMatch();
}

Value Value::decimal(const QString& text)
{
    if (!isDecimalText(text))
        throw SoapError(QStringLiteral("\"%1\" is not a decimal number").arg(text));
    Value value(Kind::Decimal);
    // The text is kept as given, so no digit is lost to rounding and "1.50" is written back as
    // "1.50".
    value.m_text = text;
    return value;
}

Value Value::real(double number)
{
    Value value(Kind::Double);
    value.m_double = number;
    return value;
}

Value Value::dateTime(const DateTime& reading)
{
    Value value(Kind::DateTime);
    value.m_dateTime = reading;
    return value;
}

Value Value::bytes(const QByteArray& data)
{
    Value value(Kind::Bytes);
    value.m_bytes = data;
    return value;
}

Value Value::array(std::vector<Value> items)
{
    Value value(Kind::Array);
    value.m_items = std::move(items);
    return value;
}

Value Value::clone() const
{
    // The plain fields are copied whatever the kind, so a new field needs a line here too. The
    // object and the items are cloned, leaving the copy with nothing shared that could be changed
    // through it.
    Value copy(m_kind);
    copy.m_text = m_text;
    copy.m_integer = m_integer;
    copy.m_boolean = m_boolean;
    copy.m_double = m_double;
    copy.m_dateTime = m_dateTime;
    copy.m_bytes = m_bytes;
    if (m_object)
        copy.m_object = m_object->clone();
    copy.m_items.reserve(m_items.size());
    for (const Value& item : m_items)
        copy.m_items.push_back(item.clone());
    return copy;
}

QString Value::toText() const
{
    switch (m_kind) {
    case Kind::Text:
    case Kind::Decimal: return m_text;
    case Kind::Integer: return QString::number(m_integer);
    case Kind::Boolean: return m_boolean ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Double: {
        // XML Schema spells these values NaN, INF and -INF, which differs from Qt's own number
        // formatting.
        if (qIsNaN(m_double))
            return QStringLiteral("NaN");
        if (qIsInf(m_double))
            return m_double > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
        // Seventeen significant digits are enough to read back the same double, at the price of
        // longer text: 0.1 is written as 0.10000000000000001.
        return QString::number(m_double, 'g', 17);
    }
    case Kind::DateTime: return m_dateTime.toXsd();
    case Kind::Bytes: return QString::fromLatin1(m_bytes.toBase64());
    // These kinds have no text of their own and give an empty string, so only the kind tells nil
    // from an empty text.
    case Kind::Null:
    case Kind::Object:
    case Kind::Array: break;
    }
    return {};
}

bool Value::operator==(const Value& other) const
{
    // Kinds are not converted: the integer 1 and the decimal "1" are unequal.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Null: return true;
    case Kind::Text:
    // Decimals compare as text, so "1.5" and "1.50" are different values.
    case Kind::Decimal: return m_text == other.m_text;
    case Kind::Integer: return m_integer == other.m_integer;
    case Kind::Boolean: return m_boolean == other.m_boolean;
    case Kind::Double: return m_double == other.m_double;
    case Kind::DateTime: return m_dateTime == other.m_dateTime;
    case Kind::Bytes: return m_bytes == other.m_bytes;
    case Kind::Object: return m_object->equals(*other.m_object);
    case Kind::Array: return m_items == other.m_items;
    }
    return false;
}

QString Value::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Null: return QStringLiteral("nil");
    case Kind::Text: return QStringLiteral("text");
    case Kind::Integer: return QStringLiteral("integer");
    case Kind::Boolean: return QStringLiteral("boolean");
    case Kind::Decimal: return QStringLiteral("decimal");
    case Kind::Double: return QStringLiteral("double");
    case Kind::DateTime: return QStringLiteral("date-time");
    case Kind::Bytes: return QStringLiteral("binary");
    case Kind::Object: return QStringLiteral("object");
    case Kind::Array: return QStringLiteral("array");
    }
    return {};
}

QString Value::describe() const
{
    // Objects and arrays are named by class or size because toText() has nothing for them. Scalars
    // show kind and text, as in integer "5".
    if (m_kind == Kind::Object)
        return QStringLiteral("object %1").arg(m_object->type().name);
    if (m_kind == Kind::Array)
        return QStringLiteral("array of %1").arg(m_items.size());
    if (m_kind == Kind::Null)
        return kindName(m_kind);
    return QStringLiteral("%1 \"%2\"").arg(kindName(m_kind), toText());
}

} // namespace soap
