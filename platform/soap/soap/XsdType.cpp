/*
 * Translates between schema type names and XsdType through one table, and tells which types are
 * integers and what they can hold. A type absent from the table has no name: xsdTypeName() gives
 * an empty string for it.
 */
#include "soap/XsdType.h"

#include <array>
#include <limits>
#include <utility>

namespace soap {

namespace {

const std::array<std::pair<XsdType, const char*>, 11> kNames{{
    {XsdType::String, "string"},
    {XsdType::Int, "int"},
    {XsdType::Long, "long"},
    {XsdType::Short, "short"},
    {XsdType::UnsignedByte, "unsignedByte"},
    {XsdType::Boolean, "boolean"},
    {XsdType::Decimal, "decimal"},
    {XsdType::Double, "double"},
    {XsdType::DateTime, "dateTime"},
    {XsdType::Base64Binary, "base64Binary"},
    {XsdType::AnyType, "anyType"},
}};

} // namespace

std::optional<XsdType> xsdTypeFromName(const QString& name)
{
    // One-way alias: AnyType is written back as "anyType".
    if (name == QLatin1String("variant"))
        return XsdType::AnyType;
    // Names must match exactly; "xs:int" or "Int" finds nothing.
    for (const auto& [type, text] : kNames)
        if (name == QLatin1String(text))
            return type;
    return std::nullopt;
}

QString xsdTypeName(XsdType type)
{
    for (const auto& [candidate, text] : kNames)
        if (candidate == type)
            return QString::fromLatin1(text);
    return {};
}

bool isIntegerType(XsdType type)
{
    return type == XsdType::Int || type == XsdType::Long || type == XsdType::Short || type == XsdType::UnsignedByte;
}

bool fitsIntegerType(XsdType type, qint64 number)
{
    switch (type) {
    case XsdType::Int: return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max();
    case XsdType::Short: return number >= std::numeric_limits<qint16>::min() && number <= std::numeric_limits<qint16>::max();
    case XsdType::UnsignedByte: return number >= 0 && number <= 255;
    // The number is already a qint64, so it cannot exceed a long.
    case XsdType::Long: return true;
    // Types that are not integers hold no number here, not even 0.
    default: return false;
    }
}

} // namespace soap
