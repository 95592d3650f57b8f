#pragma once

#include <QString>

namespace services {

// One member of a complex type as the catalogue writes it: "Objeto: wcg:Protocolos?".
struct MemberDefinition {
    QString name;
    QString type;       // a built-in, "prefix:XmlName", or a registered name
    bool optional = false;
    bool repeated = false;   // "type[]": one element per item, directly in the owner
    QString itemName;        // "items X"; empty: the array type's own
    int line = 0;
};

} // namespace services
