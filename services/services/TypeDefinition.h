#pragma once

#include "services/MemberDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace services {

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
