#pragma once

#include "services/InterfaceDefinition.h"
#include "services/Registration.h"
#include "services/TypeDefinition.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace services {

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
