#pragma once

#include <QString>
#include <optional>

namespace soap {

// The XML Schema built-in types that data types and operations use. AnyType is
// the "variant" of the RPC services and the item of ArrayOfanyType: its value
// carries its own type in the message (xsi:type).
enum class XsdType {
    String,
    Int,           // 32 bits
    Long,          // 64 bits
    Short,         // 16 bits
    UnsignedByte,
    Boolean,
    Decimal,
    Double,
    DateTime,
    Base64Binary,
    AnyType,
};

// By the schema's name ("int", "dateTime"); "variant" is taken as anyType.
std::optional<XsdType> xsdTypeFromName(const QString& name);
QString xsdTypeName(XsdType type);
bool isIntegerType(XsdType type);
// Whether an integer type can hold the number (an int 32 bits, a short 16 ...).
bool fitsIntegerType(XsdType type, qint64 number);

} // namespace soap
