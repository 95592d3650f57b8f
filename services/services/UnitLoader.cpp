/*
 * Turns one parsed unit and the models it uses into registry entries, in passes that build on each
 * other. Definitions are first gathered under their namespace and XML name, then each entry of the
 * register list gets its registered name, and after that interfaces and types are translated and
 * registered. Type references are resolved to names through the tables of the naming pass, so they
 * can point at types that are registered later; a base class is the exception and is registered on
 * demand. The loader holds references and pointers to the parsed files, which must outlive it.
 */
#include "services/UnitLoader.h"

#include "services/CatalogueError.h"

#include "soap/InterfaceRegistry.h"
#include "soap/TypeRegistry.h"
#include "soap/XsdType.h"

#include <QUuid>

namespace services {

namespace {

// Interface identities are derived from the interface's name, so the one
// service two units declare (ISMP) has one identity, as its description gives it.
const QUuid kInterfaceIdentityNamespace(QStringLiteral("{3b1f6a52-8c1e-4d7a-9e55-6f2a0c9b7d41}"));

// The form "{namespace}name" keeps equal XML names from different namespaces apart, whatever
// prefixes the files use for them.
QString key(const QString& nameSpace, const QString& name)
{
    return QLatin1Char('{') + nameSpace + QLatin1Char('}') + name;
}

} // namespace

UnitLoader::UnitLoader(const CatalogueFile& unit, ModelSource models, soap::InterfaceRegistry& interfaces,
                       soap::TypeRegistry& types)
    : m_unit(unit), m_models(std::move(models)), m_interfaces(interfaces), m_types(types)
{
}

// Meant for one call per loader, since the tables filled here are not cleared. Interfaces can go
// before the types they mention because resolving a name needs the tables of nameEntries, not the
// type registry.
void UnitLoader::load()
{
    collectDefinitions();
    nameEntries();
    for (const InterfaceDefinition& interface : m_unit.interfaces)
        registerInterface(interface);
    for (const Entry& entry : m_entries)
        registerEntry(entry);
}

// For faults in the unit's own file. Faults in a type definition throw CatalogueError directly
// with the definition's file, which may be a model.
void UnitLoader::fail(int line, const QString& message) const
{
    throw CatalogueError(m_unit.fileName, line, message);
}

void UnitLoader::collectDefinitions()
{
    // Prefixes of all files are merged before any definition is added, because addDefinitions
    // resolves names through the merged table. Insertion replaces an existing key, so for a prefix
    // bound more than once the last binding counts, and the unit's own comes last.
    for (const QString& model : m_unit.uses) {
        const CatalogueFile& file = m_models(model);
        for (auto prefix = file.prefixes.cbegin(); prefix != file.prefixes.cend(); ++prefix)
            m_prefixes.insert(prefix.key(), prefix.value());
    }
    for (auto prefix = m_unit.prefixes.cbegin(); prefix != m_unit.prefixes.cend(); ++prefix)
        m_prefixes.insert(prefix.key(), prefix.value());
    for (const QString& model : m_unit.uses)
        addDefinitions(m_models(model));
    addDefinitions(m_unit);
}

void UnitLoader::addDefinitions(const CatalogueFile& file)
{
    for (const TypeDefinition& definition : file.types) {
        const auto [nameSpace, name] = qualify(definition.qualifiedName, definition.file, definition.line);
        if (m_definitions.contains(key(nameSpace, name)))
            throw CatalogueError(definition.file, definition.line,
                                 QStringLiteral("%1 is defined twice").arg(definition.qualifiedName));
        // Stores the address of the element inside the file's list, so that list must not change
        // or go away while the loader works.
        m_definitions.insert(key(nameSpace, name), &definition);
    }
}

// Arrays, enumerations and scalars keep the names the list gives them; the
// classes take what is left, in the list's order.
void UnitLoader::nameEntries()
{
    // The first pass reserves the names of arrays, enumerations and scalars, wherever they stand
    // in the list. Were classes named in the same pass, a class listed early could take a name
    // that the list gives to a later array.
    for (const Registration& registration : m_unit.registrations) {
        const auto [nameSpace, name] = qualify(registration.qualifiedName, m_unit.fileName, registration.line);
        const TypeDefinition* definition = m_definitions.value(key(nameSpace, name));
        if (!definition)
            fail(registration.line, QStringLiteral("%1 is not defined").arg(registration.qualifiedName));
        const bool complex = definition->kind == TypeDefinition::Kind::Complex;
        if (complex && !registration.registeredName.isEmpty())
            fail(registration.line, QStringLiteral("classes are named by the unit, not by the list"));
        if (!complex && registration.element)
            fail(registration.line, QStringLiteral("only a complex type is an element wrapper"));
        Entry entry{definition, nameSpace, name, registration.registeredName, {}, registration.line};
        if (!complex) {
            if (entry.registeredName.isEmpty())
                entry.registeredName = name;
            if (m_names.contains(entry.registeredName))
                fail(registration.line, QStringLiteral("%1 is registered twice").arg(entry.registeredName));
            m_names.insert(entry.registeredName);
        }
        // Each registration either appends one entry or throws, so entry i belongs to registration
        // i; the second pass relies on this.
        m_entries.append(entry);
    }
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& entry = m_entries[i];
        if (entry.definition->kind == TypeDefinition::Kind::Complex) {
            // The wrapper asks first and so gets the lower name. If an enumeration already holds
            // Banco, the pair for Banco becomes Banco2 for the wrapper and Banco3 for the class
            // with the members.
            if (m_unit.registrations[i].element)
                entry.wrapperName = takeFreeName(entry.xmlName);
            entry.registeredName = takeFreeName(entry.xmlName);
        }
        // A type may be listed more than once under different names. A qualified reference leads
        // to its first entry; the later ones are reached by their registered names.
        if (!m_byXml.contains(key(entry.nameSpace, entry.xmlName)))
            m_byXml.insert(key(entry.nameSpace, entry.xmlName), int(i));
        m_byName.insert(entry.registeredName, int(i));
        if (!entry.wrapperName.isEmpty())
            m_byName.insert(entry.wrapperName, int(i));
    }
}

// Reserves the name it returns, so the order of calls decides the numbers. With Carga and Carga2
// taken, the loop tries Carga2, then settles on Carga3.
QString UnitLoader::takeFreeName(const QString& xmlName)
{
    QString name = xmlName;
    for (int number = 2; m_names.contains(name); ++number)
        name = xmlName + QString::number(number);
    m_names.insert(name);
    return name;
}

std::pair<QString, QString> UnitLoader::qualify(const QString& qualifiedName, const QString& file, int line) const
{
    const qsizetype colon = qualifiedName.indexOf(QLatin1Char(':'));
    const QString prefix = qualifiedName.left(colon);
    // A missing colon gives -1 and a leading one gives 0; both are rejected. For "wcg:Carga" the
    // colon is at 3, so the prefix is wcg and the name Carga.
    if (colon <= 0 || !m_prefixes.contains(prefix))
        throw CatalogueError(file, line, QStringLiteral("unknown namespace prefix in %1").arg(qualifiedName));
    return {m_prefixes.value(prefix), qualifiedName.mid(colon + 1)};
}

// Tries built-in names first, so a registered type spelled like a built-in cannot be reached by
// its bare name. A qualified name yields the class that holds the members, not its wrapper; the
// wrapper is reached by its bare registered name.
soap::TypeRef UnitLoader::resolve(const QString& type, const QString& file, int line) const
{
    if (const auto builtin = soap::xsdTypeFromName(type))
        return soap::TypeRef::builtin(*builtin);
    if (type.contains(QLatin1Char(':'))) {
        const auto [nameSpace, name] = qualify(type, file, line);
        if (!m_byXml.contains(key(nameSpace, name)))
            throw CatalogueError(file, line, QStringLiteral("%1 is not registered by unit %2").arg(type, m_unit.unit));
        return soap::TypeRef::registered(m_entries[m_byXml.value(key(nameSpace, name))].registeredName);
    }
    if (!m_names.contains(type))
        throw CatalogueError(file, line, QStringLiteral("%1 is neither a built-in type nor registered by unit %2")
                                             .arg(type, m_unit.unit));
    return soap::TypeRef::registered(type);
}

// A wrapper's name leads to the same entry as its class. The pointer refers into m_entries, which
// stays unchanged once nameEntries is done.
const UnitLoader::Entry* UnitLoader::entryFor(const QString& registeredName) const
{
    const auto found = m_byName.constFind(registeredName);
    return found == m_byName.cend() ? nullptr : &m_entries[found.value()];
}

void UnitLoader::registerInterface(const InterfaceDefinition& definition)
{
    soap::InterfaceInfo info;
    info.unit = m_unit.unit;
    info.name = definition.name;
    // A version 5 UUID is computed from the namespace and the name alone, so the same name gives
    // the same identity on every load. Changing the constant or an interface's name changes the
    // identity.
    info.identity = QUuid::createUuidV5(kInterfaceIdentityNamespace, definition.name);
    info.nameSpace = definition.nameSpace;
    info.encoding = definition.encoding;
    info.soapActionPattern = definition.action;
    info.style = definition.style;
    info.qualifiedParameters = definition.qualifiedParameters;
    if (info.nameSpace.isEmpty())
        fail(definition.line, QStringLiteral("interface %1 has no namespace").arg(definition.name));
    for (const OperationDefinition& operationDefinition : definition.operations)
        info.operations.append(operation(definition, operationDefinition));
    m_interfaces.registerInterface(std::move(info));
}

soap::OperationInfo UnitLoader::operation(const InterfaceDefinition& interface, const OperationDefinition& definition)
{
    soap::OperationInfo info;
    info.name = definition.name;
    for (const ParamDefinition& paramDefinition : definition.params) {
        soap::ParamInfo param;
        param.name = paramDefinition.name;
        param.passing = paramDefinition.passing;
        param.type = resolve(paramDefinition.type, m_unit.fileName, definition.line);
        const Entry* entry = param.type.isBuiltin ? nullptr : entryFor(param.type.name);
        // Method information: the content namespace of every data-type and array
        // parameter, and the item name of every array; plain parameters carry none.
        if (interface.methodInfo && entry) {
            param.nameSpace = entry->nameSpace;
            if (entry->definition->kind == TypeDefinition::Kind::Array)
                param.itemName = entry->definition->itemName;
        }
        info.params.append(param);
    }
    if (!definition.result.isEmpty()) {
        info.result = resolve(definition.result, m_unit.fileName, definition.line);
        const Entry* entry = info.result->isBuiltin ? nullptr : entryFor(info.result->name);
        if (interface.methodInfo && entry)
            info.resultNamespace = entry->nameSpace;
    }
    // Without an explicit resultName, an operation named Buscar gets BuscarResult.
    if (interface.methodInfo)
        info.resultName = interface.resultName.isEmpty() ? definition.name + QStringLiteral("Result") : interface.resultName;
    return info;
}

void UnitLoader::registerEntry(const Entry& entry)
{
    // A base class may already have been registered through a derived class that stands earlier in
    // the list; its own turn then ends here.
    if (m_registered.contains(entry.registeredName))
        return;
    // Started but not finished means the chain of bases has come back to this entry: with A
    // extending B and B extending A, the second visit to A fails here instead of recursing without
    // end.
    if (m_inProgress.contains(entry.registeredName))
        fail(entry.line, QStringLiteral("%1 derives from itself").arg(entry.registeredName));
    m_inProgress.insert(entry.registeredName);
    if (entry.definition->kind == TypeDefinition::Kind::Complex)
        registerClass(entry);
    else
        m_types.registerType(simpleType(entry));
    m_registered.insert(entry.registeredName);
}

void UnitLoader::registerClass(const Entry& entry)
{
    const TypeDefinition& definition = *entry.definition;
    soap::TypeInfo info;
    info.kind = soap::TypeInfo::Kind::Class;
    info.unit = m_unit.unit;
    info.name = entry.registeredName;
    info.nameSpace = entry.nameSpace;
    info.xmlName = entry.xmlName;
    if (!definition.base.isEmpty()) {
        const soap::TypeRef base = resolve(definition.base, definition.file, definition.line);
        const Entry* baseEntry = base.isBuiltin ? nullptr : entryFor(base.name);
        // The base must be another complex type; a built-in, an array, an enumeration, a scalar or
        // the entry itself is refused before any recursion.
        if (!baseEntry || baseEntry->definition->kind != TypeDefinition::Kind::Complex || baseEntry == &entry)
            throw CatalogueError(definition.file, definition.line,
                                 QStringLiteral("%1 cannot derive from %2").arg(definition.qualifiedName, definition.base));
        registerEntry(*baseEntry);   // a base registers before the classes derived from it
        info.base = m_types.find(m_unit.unit, base.name);
    }
    // Members carry type names rather than registry objects, so classes may refer to each other,
    // or to themselves, in any order.
    for (const MemberDefinition& memberDefinition : definition.members)
        info.members.append(member(entry, memberDefinition));
    const auto registered = m_types.registerType(std::move(info));
    if (entry.wrapperName.isEmpty())
        return;
    // The wrapper shares the namespace and XML name of the class just registered and derives from
    // it, adding no members of its own. It needs the registered class as its base, hence the
    // order.
    soap::TypeInfo wrapper;
    wrapper.kind = soap::TypeInfo::Kind::Class;
    wrapper.unit = m_unit.unit;
    wrapper.name = entry.wrapperName;
    wrapper.nameSpace = entry.nameSpace;
    wrapper.xmlName = entry.xmlName;
    wrapper.base = registered;
    m_types.registerType(std::move(wrapper));
}

soap::MemberInfo UnitLoader::member(const Entry& owner, const MemberDefinition& definition)
{
    const TypeDefinition& ownerDefinition = *owner.definition;
    soap::MemberInfo info;
    info.name = definition.name;
    info.type = resolve(definition.type, ownerDefinition.file, definition.line);
    info.optional = definition.optional;
    info.repeated = definition.repeated;
    // An empty namespace marks the member as unqualified.
    info.nameSpace = ownerDefinition.qualifiedElements ? owner.nameSpace : QString();
    const Entry* typeEntry = info.type.isBuiltin ? nullptr : entryFor(info.type.name);
    const bool array = typeEntry && typeEntry->definition->kind == TypeDefinition::Kind::Array;
    if (array && definition.repeated)
        throw CatalogueError(ownerDefinition.file, definition.line, QStringLiteral("a repeated member holds items, not arrays"));
    // A repeated member takes its item name as written, even when empty. An array member falls
    // back to the array type's item name: with Pedido there, a plain member uses Pedido and one
    // with "items X" uses X. Elsewhere an item name is an error.
    if (definition.repeated)
        info.itemName = definition.itemName;
    else if (array)
        info.itemName = definition.itemName.isEmpty() ? typeEntry->definition->itemName : definition.itemName;
    else if (!definition.itemName.isEmpty())
        throw CatalogueError(ownerDefinition.file, definition.line,
                             QStringLiteral("member %1 is not an array and has no items").arg(definition.name));
    return info;
}

soap::TypeInfo UnitLoader::simpleType(const Entry& entry)
{
    const TypeDefinition& definition = *entry.definition;
    soap::TypeInfo info;
    info.unit = m_unit.unit;
    info.name = entry.registeredName;
    info.nameSpace = entry.nameSpace;
    info.xmlName = entry.xmlName;
    switch (definition.kind) {
    case TypeDefinition::Kind::Array:
        info.kind = soap::TypeInfo::Kind::Array;
        info.itemType = resolve(definition.itemType, definition.file, definition.line);
        info.itemName = definition.itemName;
        info.itemNamespace = definition.qualifiedElements ? entry.nameSpace : QString();
        break;
    case TypeDefinition::Kind::Enumeration:
        info.kind = soap::TypeInfo::Kind::Enumeration;
        info.values = definition.values;
        break;
    case TypeDefinition::Kind::Scalar: {
        // The base of a scalar must be a built-in type; it is not looked up among the unit's
        // registrations, so one scalar cannot build on another.
        const auto base = soap::xsdTypeFromName(definition.scalarBase);
        if (!base)
            throw CatalogueError(definition.file, definition.line,
                                 QStringLiteral("%1 is not a built-in type").arg(definition.scalarBase));
        info.kind = soap::TypeInfo::Kind::Scalar;
        info.scalarBase = *base;
        break;
    }
    // Not reached from registerEntry, which sends complex types to registerClass.
    case TypeDefinition::Kind::Complex: break;
    }
    return info;
}

} // namespace services
