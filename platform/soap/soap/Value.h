#pragma once

#include "soap/DateTime.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace soap {

class RemotableObject;

// A value of a member, parameter or result: nothing (nil), a scalar, an object of
// a data type, or an array. A value owns the object and the items it holds, so
// dropping a value frees everything below it; it moves, and copies only through
// clone().
//
// Decimals are kept as their text (an xs:decimal never passes through binary
// floating point); dates as the message's reading (DateTime).
class Value {
public:
    enum class Kind { Null, Text, Integer, Boolean, Decimal, Double, DateTime, Bytes, Object, Array };

    Value();
    Value(const QString& text);
    Value(const char* text);
    Value(std::unique_ptr<RemotableObject> object);
    ~Value();
    Value(Value&& other) noexcept;
    Value& operator=(Value&& other) noexcept;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    static Value integer(qint64 number);
    static Value boolean(bool flag);
    // Throws SoapError unless the text is an xs:decimal ("-12.50", "3", ".5").
    static Value decimal(const QString& text);
    static Value real(double number);
    static Value dateTime(const DateTime& reading);
    static Value bytes(const QByteArray& data);
    static Value array(std::vector<Value> items = {});

    Value clone() const;

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isScalar() const { return m_kind != Kind::Null && m_kind != Kind::Object && m_kind != Kind::Array; }

    // Text and decimal: their text; the other scalars: their lexical form.
    QString toText() const;
    qint64 toInteger() const { return m_integer; }
    bool toBoolean() const { return m_boolean; }
    double toDouble() const { return m_kind == Kind::Integer ? double(m_integer) : m_double; }
    DateTime toDateTime() const { return m_dateTime; }
    QByteArray toBytes() const { return m_bytes; }
    RemotableObject* object() const { return m_object.get(); }
    std::vector<Value>& items() { return m_items; }
    const std::vector<Value>& items() const { return m_items; }

    // Deep: objects compare member by member, "specified" flags included.
    bool operator==(const Value& other) const;
    // For messages: "text \"abc\"", "object Carga2", "array of 3".
    QString describe() const;

    static QString kindName(Kind kind);
    static bool isDecimalText(const QString& text);

private:
    explicit Value(Kind kind);

    Kind m_kind = Kind::Null;
    QString m_text;
    qint64 m_integer = 0;
    bool m_boolean = false;
    double m_double = 0;
    DateTime m_dateTime;
    QByteArray m_bytes;
    std::unique_ptr<RemotableObject> m_object;
    std::vector<Value> m_items;
};

} // namespace soap
