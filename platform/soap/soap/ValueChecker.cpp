/*
 * Tests a value against a declared type by recursion. check() deals with nil and repeated members,
 * then passes built-in types to checkBuiltin() and named ones to checkRegistered(), which comes
 * back to check() for array items or goes to checkBuiltin() for scalar types. The first misfit
 * throws SoapError; a plain return means the value fits. The label in "what" gains " item" at each
 * array level, so the message shows how deep the misfit lies. defaultValue() splits types the same
 * way but builds a value.
 */
#include "soap/ValueChecker.h"

#include "soap/RemotableObject.h"
#include "soap/SoapError.h"
#include "soap/TypeRegistry.h"
#include "soap/Value.h"

namespace soap {

namespace {

[[noreturn]] void refuse(const QString& what, const QString& expected, const Value& value)
{
    throw SoapError(QStringLiteral("%1 takes %2, not %3").arg(what, expected, value.describe()));
}

} // namespace

void ValueChecker::check(const TypeRef& type, bool repeated, const Value& value, const QString& what) const
{
    // Nil fits every type, array items included; whether a member may be nil is not decided here.
    if (value.isNull())
        return;
    if (repeated) {
        if (value.kind() != Value::Kind::Array)
            refuse(what, QStringLiteral("an array"), value);
        // Items are checked with repeated false, or each would itself have to be an array of the
        // type.
        for (const Value& item : value.items())
            check(type, false, item, what + QStringLiteral(" item"));
        return;
    }
    if (type.isBuiltin)
        checkBuiltin(type.xsd, value, what);
    else
        checkRegistered(*m_registry.resolve(m_unit, type.name), value, what);
}

void ValueChecker::checkBuiltin(XsdType type, const Value& value, const QString& what) const
{
    using Kind = Value::Kind;
    const Kind kind = value.kind();
    const QString expected = xsdTypeName(type);
    switch (type) {
    case XsdType::String:
        if (kind != Kind::Text)
            refuse(what, expected, value);
        return;
    case XsdType::Int:
    case XsdType::Long:
    case XsdType::Short:
    case XsdType::UnsignedByte:
        if (kind != Kind::Integer)
            refuse(what, expected, value);
        // The kind alone does not settle the range: 40000 is an Integer but lies above a short's
        // 32767, so it is refused here.
        if (!fitsIntegerType(type, value.toInteger()))
            throw SoapError(QStringLiteral("%1: %2 is out of the range of %3").arg(what).arg(value.toInteger()).arg(expected));
        return;
    case XsdType::Boolean:
        if (kind != Kind::Boolean)
            refuse(what, expected, value);
        return;
    case XsdType::Decimal:
        // Whole numbers are taken too, since an integer is an exact decimal.
        if (kind != Kind::Decimal && kind != Kind::Integer)
            refuse(what, expected, value);
        return;
    case XsdType::Double:
        if (kind != Kind::Double && kind != Kind::Integer)
            refuse(what, expected, value);
        return;
    case XsdType::DateTime:
        if (kind != Kind::DateTime)
            refuse(what, expected, value);
        return;
    case XsdType::Base64Binary:
        if (kind != Kind::Bytes)
            refuse(what, expected, value);
        return;
    case XsdType::AnyType:
        // Scalars of any kind pass; an object is refused at any depth, as the loop below descends
        // into nested arrays. Nil items pass.
        if (kind == Kind::Object)
            refuse(what, QStringLiteral("a scalar or an array"), value);
        for (const Value& item : value.items())
            checkBuiltin(XsdType::AnyType, item, what + QStringLiteral(" item"));
        return;
    }
}

void ValueChecker::checkRegistered(const TypeInfo& type, const Value& value, const QString& what) const
{
    switch (type.kind) {
    case TypeInfo::Kind::Class:
        // The kind is tested first, so object() is followed only for a value of kind Object.
        if (value.kind() != Value::Kind::Object || !value.object()->type().derivesFrom(type))
            refuse(what, QStringLiteral("an object of %1").arg(type.name), value);
        return;
    case TypeInfo::Kind::Array:
        if (value.kind() != Value::Kind::Array)
            refuse(what, QStringLiteral("an array (%1)").arg(type.name), value);
        for (const Value& item : value.items())
            check(type.itemType, false, item, what + QStringLiteral(" item"));
        return;
    case TypeInfo::Kind::Enumeration:
        // The match is exact and case-sensitive.
        if (value.kind() != Value::Kind::Text || !type.values.contains(value.toText()))
            refuse(what, QStringLiteral("one of %1 (%2)").arg(type.values.join(QStringLiteral(", ")), type.name), value);
        return;
    case TypeInfo::Kind::Scalar:
        checkBuiltin(type.scalarBase, value, what);
        return;
    }
}

Value ValueChecker::defaultValue(const TypeRef& type, bool repeated) const
{
    if (repeated)
        return Value::array();
    if (!type.isBuiltin) {
        const auto registered = m_registry.resolve(m_unit, type.name);
        if (registered->kind == TypeInfo::Kind::Array)
            return Value::array();
        // An enumeration without values has no first one to take, so its default is nil.
        if (registered->kind == TypeInfo::Kind::Enumeration)
            return registered->values.isEmpty() ? Value() : Value(registered->values.first());
        if (registered->kind == TypeInfo::Kind::Class)
            return Value();
        // Recurses one step at most, since the scalar's base is a built-in type.
        return defaultValue(TypeRef::builtin(registered->scalarBase), false);
    }
    switch (type.xsd) {
    case XsdType::String: return Value(QString());
    case XsdType::Int:
    case XsdType::Long:
    case XsdType::Short:
    case XsdType::UnsignedByte: return Value::integer(0);
    case XsdType::Boolean: return Value::boolean(false);
    case XsdType::Decimal: return Value::decimal(QStringLiteral("0"));
    case XsdType::Double: return Value::real(0);
    case XsdType::Base64Binary: return Value::bytes({});
    case XsdType::DateTime:
    case XsdType::AnyType: return Value();
    }
    return Value();
}

} // namespace soap
