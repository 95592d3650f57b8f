#pragma once

#include "soap/TypeRef.h"

#include <QString>

namespace soap {

// One element of a data type, in the type's order.
//
// An optional member has a "specified" flag: the serializer writes it only once it
// has been assigned. A member whose type is a registered array type is written as
// one element holding an item element per entry (itemName); a repeated member
// (type is the item type) is written as one element per entry, each named
// itemName, directly in its owner. Either way itemName is the member's registered
// array item name.
struct MemberInfo {
    QString name;
    TypeRef type;
    bool optional = false;
    bool repeated = false;
    QString itemName;
    // The namespace of the member's element in document/literal messages: that of
    // the data type that declares it (a derived type's own members may differ from
    // its base's).
    QString nameSpace;

    bool hasItemName() const { return !itemName.isEmpty(); }
};

} // namespace soap
