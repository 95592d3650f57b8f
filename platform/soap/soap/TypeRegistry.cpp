/*
 * Keeps the registered types as shared entries in a list, in registration order, and in a hash
 * over unit and name. Registration adds to both; removing a unit filters the list and rebuilds the
 * hash from it, so the two must change together. Look-ups by unit and name use the hash, while
 * those by XML name scan the list, because several entries may share one. Objects are created from
 * a resolved class entry.
 */
#include "soap/TypeRegistry.h"

#include "soap/RemotableObject.h"
#include "soap/SoapError.h"

namespace soap {

// Built on the first call and shared from then on; a registry constructed separately has its own
// types.
TypeRegistry& TypeRegistry::instance()
{
    static TypeRegistry registry;
    return registry;
}

std::shared_ptr<const TypeInfo> TypeRegistry::registerType(TypeInfo info)
{
    // The key joins unit and name with a line break, so unit "ab" with name "c" and unit "a" with
    // name "bc" stay apart. Both checks come before anything is stored, so a refused type leaves
    // the registry unchanged.
    if (m_byName.contains(key(info.unit, info.name)))
        throw SoapError(QStringLiteral("type %1 is already registered by unit %2").arg(info.name, info.unit));
    // An object resolves the type names of inherited members in its own class's unit, so a base
    // from elsewhere would have its names looked up in the wrong place.
    if (info.base && info.base->unit != info.unit)
        throw SoapError(QStringLiteral("class %1 of unit %2 derives from %3 of another unit")
                            .arg(info.name, info.unit, info.base->name));
    // From here on info is moved from; the keys must come from the entry.
    auto entry = std::make_shared<const TypeInfo>(std::move(info));
    m_types.append(entry);
    m_byName.insert(key(entry->unit, entry->name), entry);
    return entry;
}

QList<std::shared_ptr<const TypeInfo>> TypeRegistry::types(const QString& unit) const
{
    QList<std::shared_ptr<const TypeInfo>> found;
    for (const auto& entry : m_types)
        if (entry->unit == unit)
            found.append(entry);
    return found;
}

std::shared_ptr<const TypeInfo> TypeRegistry::find(const QString& unit, const QString& name) const
{
    // Gives null for an unknown name; resolve() is the variant that throws.
    return m_byName.value(key(unit, name));
}

std::shared_ptr<const TypeInfo> TypeRegistry::findClass(const QString& name) const
{
    for (const auto& entry : m_types)
        if (entry->isClass() && entry->name == name)
            return entry;
    return nullptr;
}

std::shared_ptr<const TypeInfo> TypeRegistry::findByXmlName(const QString& nameSpace, const QString& xmlName,
                                                            const QString& unit) const
{
    for (const auto& entry : m_types)
        if (entry->xmlName == xmlName && entry->nameSpace == nameSpace && (unit.isEmpty() || entry->unit == unit))
            return entry;
    return nullptr;
}

// Matches as findByXmlName does, with an empty unit meaning any, but keeps every hit: an element
// wrapper pair gives two entries, in registration order.
QList<std::shared_ptr<const TypeInfo>> TypeRegistry::findAllByXmlName(const QString& nameSpace,
                                                                      const QString& xmlName,
                                                                      const QString& unit) const
{
    QList<std::shared_ptr<const TypeInfo>> found;
    for (const auto& entry : m_types)
        if (entry->xmlName == xmlName && entry->nameSpace == nameSpace && (unit.isEmpty() || entry->unit == unit))
            found.append(entry);
    return found;
}

std::shared_ptr<const TypeInfo> TypeRegistry::resolve(const QString& unit, const QString& name) const
{
    auto entry = find(unit, name);
    if (!entry)
        throw SoapError(QStringLiteral("type %1 is not registered by unit %2").arg(name, unit));
    return entry;
}

std::unique_ptr<RemotableObject> TypeRegistry::create(const QString& unit, const QString& className) const
{
    return create(resolve(unit, className));
}

std::unique_ptr<RemotableObject> TypeRegistry::create(std::shared_ptr<const TypeInfo> classType) const
{
    if (!classType || !classType->isClass())
        throw SoapError(QStringLiteral("%1 is not a class").arg(classType ? classType->name : QStringLiteral("(none)")));
    // The object keeps a reference to this registry, which must therefore live longer than the
    // object does.
    return std::make_unique<RemotableObject>(std::move(classType), *this);
}

int TypeRegistry::count(TypeInfo::Kind kind, const QString& unit) const
{
    int total = 0;
    for (const auto& entry : m_types)
        if (entry->kind == kind && (unit.isEmpty() || entry->unit == unit))
            ++total;
    return total;
}

int TypeRegistry::itemNameCount(const QString& unit) const
{
    int total = 0;
    for (const auto& entry : m_types) {
        if (!entry->isClass() || (!unit.isEmpty() && entry->unit != unit))
            continue;
        // Looks at the members a class declares itself, not allMembers(), so an inherited item
        // name is counted once, at the class that declares it.
        for (const MemberInfo& member : entry->members)
            total += member.hasItemName() ? 1 : 0;
    }
    return total;
}

// Live objects keep their own entry, but makeObject() on one of them can no longer resolve a class
// of this unit and throws.
void TypeRegistry::unregisterUnit(const QString& unit)
{
    m_types.removeIf([&unit](const auto& entry) { return entry->unit == unit; });
    rebuildIndex();
}

void TypeRegistry::clear()
{
    m_types.clear();
    m_byName.clear();
}

void TypeRegistry::rebuildIndex()
{
    m_byName.clear();
    // No entry can overwrite another here, since registerType() refused duplicate keys.
    for (const auto& entry : m_types)
        m_byName.insert(key(entry->unit, entry->name), entry);
}

} // namespace soap
