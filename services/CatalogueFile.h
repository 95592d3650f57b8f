#pragma once

#include "services/InterfaceDefinition.h"
#include "services/TypeDefinition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace services {

// One entry of a unit's "register" list: a type by its qualified XML name, under
// its own name or a numbered one ("ArrayOfPedido2 = wpd:ArrayOfPedido"); a
// complex type marked "element" registers as an element wrapper pair.
struct Registration {
    QString registeredName;   // empty: the XML name (complex types: named by the loader)
    QString qualifiedName;
    bool element = false;
    int line = 0;
};

// A parsed catalogue file: a model (shared type definitions) or a unit.
struct CatalogueFile {
    QString fileName;
    QString model;   // "model X"
    QString unit;    // "unit X"
    QStringList uses;
    QHash<QString, QString> prefixes;
    QList<TypeDefinition> types;
    QList<InterfaceDefinition> interfaces;
    QList<Registration> registrations;
};

} // namespace services
