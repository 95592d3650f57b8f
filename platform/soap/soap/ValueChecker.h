#pragma once

#include "soap/TypeRef.h"

#include <QString>

namespace soap {

class TypeRegistry;
class Value;
struct TypeInfo;

// Whether a value fits a declared type of a unit: the right kind of scalar, a
// number within the type's range, one of an enumeration's values, an object of
// the class or of a class derived from it, an array whose every item fits.
// A failure throws SoapError naming what was being assigned.
class ValueChecker {
public:
    ValueChecker(const TypeRegistry& registry, const QString& unit) : m_registry(registry), m_unit(unit) {}

    // repeated: the value is an array of items of the declared type.
    void check(const TypeRef& type, bool repeated, const Value& value, const QString& what) const;
    // What a required member holds before it is assigned: "" for a text, 0, false,
    // the first value of an enumeration, an empty array; nil for objects and dates.
    Value defaultValue(const TypeRef& type, bool repeated) const;

private:
    void checkBuiltin(XsdType type, const Value& value, const QString& what) const;
    void checkRegistered(const TypeInfo& type, const Value& value, const QString& what) const;

    const TypeRegistry& m_registry;
    QString m_unit;
};

} // namespace soap
