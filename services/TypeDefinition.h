#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

// One type as a catalogue file defines it, keyed by its namespace prefix and XML name.
struct TypeDefinition {
    enum class Kind { Complex, Enumeration, Array, Scalar };

    Kind kind = Kind::Complex;
    QString qualifiedName;   // "wcg:Carga"
    QString base;            // complex: "extends ..."
    QList<MemberDefinition> members;
    QStringList values;      // enumeration
    QString itemType;        // array
    QString itemName;        // array
    QString scalarBase;      // scalar
    // Whether the file's schema qualifies members and items by the type's namespace.
    bool qualifiedElements = true;
    QString file;
    int line = 0;
};

} // namespace services
