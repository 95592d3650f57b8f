#pragma once

#include "soap/MemberInfo.h"
#include "soap/TypeRef.h"
#include "soap/XsdType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace soap {

// One entry of the remotable-type registry: a class per complex XML type, or an
// array, enumeration or scalar alias registered by its name.
//
// name is the registered name, unique within the unit; xmlName and nameSpace are
// what the messages carry. They differ for element wrappers: the class "Banco2"
// holds the members of the XML type "Banco", and the class "Banco", derived from
// it without members of its own, stands for the global element of the same name;
// both carry the XML name "Banco".
struct TypeInfo {
    enum class Kind { Class, Array, Enumeration, Scalar };

    Kind kind = Kind::Class;
    QString unit;
    QString name;
    QString nameSpace;
    QString xmlName;

    // Class: the base class (null for a direct descendant of the remotable base)
    // and the members it declares itself, in order.
    std::shared_ptr<const TypeInfo> base;
    QList<MemberInfo> members;

    // Array: the type, the element name and the namespace of each item in
    // document/literal messages (empty where the schema leaves items unqualified).
    TypeRef itemType;
    QString itemName;
    QString itemNamespace;

    // Enumeration: the values, as the messages write them.
    QStringList values;

    // Scalar alias: the built-in type it stands for.
    XsdType scalarBase = XsdType::String;

    bool isClass() const { return kind == Kind::Class; }
    // Every member of the class, the base's first, as objects of the class hold them.
    QList<MemberInfo> allMembers() const;
    int memberIndex(const QString& memberName) const;
    bool derivesFrom(const TypeInfo& other) const;
    // "class", "array", "enumeration" or "scalar".
    QString kindName() const;
};

} // namespace soap
