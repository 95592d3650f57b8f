#pragma once

#include "soap/TypeRef.h"

#include <QString>

namespace soap {

// How a parameter travels: in the request only, in both messages, or in the
// response only.
enum class ParamPassing { In, InOut, Out };

// One parameter of an operation, with its method information: the namespace of
// its content (the members of a data type, the items of an array) and, for an
// array, the element name of each item.
struct ParamInfo {
    QString name;
    ParamPassing passing = ParamPassing::In;
    TypeRef type;
    QString nameSpace;
    QString itemName;

    bool isSent() const { return passing != ParamPassing::Out; }
    bool isReturned() const { return passing != ParamPassing::In; }
};

} // namespace soap
