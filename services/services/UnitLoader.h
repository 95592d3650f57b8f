#pragma once

#include "services/CatalogueFile.h"

#include "soap/InterfaceInfo.h"
#include "soap/TypeInfo.h"
#include "soap/TypeRef.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

namespace soap {
class InterfaceRegistry;
class TypeRegistry;
}

namespace services {

// Registers one unit of the catalogue: its interfaces first, then its data types
// in the order of its "register" list, each resolved against the unit's own
// registrations, so a unit that names a type it does not register fails to load.
//
// Class names follow the runtime's importer: a complex type registers under its
// XML name, unless that name is taken in the unit, then under the name with the
// first free number appended (2, 3 ...). An element wrapper pair takes two
// names, the wrapper first: "Banco" (the wrapper) and "Banco2" (the class holding
// the members); the same type met again in a second namespace, "Carregamento3"
// and "Carregamento4". The names of arrays, enumerations and scalars are given by
// the list and taken first.
class UnitLoader {
public:
    // Finds a model by name: "Embarcador" → the parsed models/Embarcador.model.
    using ModelSource = std::function<const CatalogueFile&(const QString& model)>;

    UnitLoader(const CatalogueFile& unit, ModelSource models, soap::InterfaceRegistry& interfaces,
               soap::TypeRegistry& types);

    void load();

private:
    struct Entry {
        const TypeDefinition* definition = nullptr;
        QString nameSpace;
        QString xmlName;
        QString registeredName;   // the class holding the members, for a complex type
        QString wrapperName;      // empty unless an element wrapper pair
        int line = 0;
    };

    void collectDefinitions();
    void addDefinitions(const CatalogueFile& file);
    void nameEntries();
    QString takeFreeName(const QString& xmlName);
    void registerInterface(const InterfaceDefinition& definition);
    soap::OperationInfo operation(const InterfaceDefinition& interface, const OperationDefinition& definition);
    void registerEntry(const Entry& entry);
    void registerClass(const Entry& entry);
    soap::TypeInfo simpleType(const Entry& entry);
    soap::MemberInfo member(const Entry& owner, const MemberDefinition& definition);

    std::pair<QString, QString> qualify(const QString& qualifiedName, const QString& file, int line) const;
    soap::TypeRef resolve(const QString& type, const QString& file, int line) const;
    const Entry* entryFor(const QString& registeredName) const;
    [[noreturn]] void fail(int line, const QString& message) const;

    const CatalogueFile& m_unit;
    ModelSource m_models;
    soap::InterfaceRegistry& m_interfaces;
    soap::TypeRegistry& m_types;
    QHash<QString, QString> m_prefixes;
    QHash<QString, const TypeDefinition*> m_definitions;   // "{ns}name" → definition
    QList<Entry> m_entries;
    QSet<QString> m_names;
    QHash<QString, int> m_byXml;        // "{ns}name" → first entry of that XML type
    QHash<QString, int> m_byName;       // registered name → entry
    QSet<QString> m_registered;
    QSet<QString> m_inProgress;
};

} // namespace services
