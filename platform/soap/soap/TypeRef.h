#pragma once

#include "soap/XsdType.h"

#include <QString>

namespace soap {

// The type of a member, parameter, result or array item: an XML Schema built-in,
// or a type registered in the same unit, named by its registered name
// ("Pedido4", "ArrayOfPedido2").
struct TypeRef {
    static TypeRef builtin(XsdType type) { return TypeRef{true, type, {}}; }
    static TypeRef registered(const QString& name) { return TypeRef{false, XsdType::AnyType, name}; }

    bool isBuiltin = true;
    XsdType xsd = XsdType::String;
    QString name;

    QString displayName() const { return isBuiltin ? xsdTypeName(xsd) : name; }
    bool operator==(const TypeRef& other) const = default;
};

} // namespace soap
