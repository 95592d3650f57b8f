/*
 * Holds the registered interfaces in one list and answers each look-up by scanning it from the
 * front. Entries are shared pointers to const data, so one that a caller still holds survives its
 * removal from the list.
 */
#include "soap/InterfaceRegistry.h"

#include "soap/SoapError.h"

namespace soap {

// Built on the first call, so it can be used from static initialisers whatever order they run in.
InterfaceRegistry& InterfaceRegistry::instance()
{
    static InterfaceRegistry registry;
    return registry;
}

std::shared_ptr<const InterfaceInfo> InterfaceRegistry::registerInterface(InterfaceInfo info)
{
    // Only unit and name together must be unique; a repeated identity is accepted. The check comes
    // before the move below, which empties info.
    if (find(info.unit, info.name))
        throw SoapError(QStringLiteral("interface %1 is already registered by unit %2").arg(info.name, info.unit));
    auto entry = std::make_shared<const InterfaceInfo>(std::move(info));
    m_interfaces.append(entry);
    return entry;
}

std::shared_ptr<const InterfaceInfo> InterfaceRegistry::find(const QString& name) const
{
    for (const auto& entry : m_interfaces)
        if (entry->name == name)
            return entry;
    return nullptr;
}

std::shared_ptr<const InterfaceInfo> InterfaceRegistry::find(const QString& unit, const QString& name) const
{
    for (const auto& entry : m_interfaces)
        if (entry->unit == unit && entry->name == name)
            return entry;
    return nullptr;
}

QList<std::shared_ptr<const InterfaceInfo>> InterfaceRegistry::findAll(const QString& name) const
{
    QList<std::shared_ptr<const InterfaceInfo>> found;
    for (const auto& entry : m_interfaces)
        if (entry->name == name)
            found.append(entry);
    return found;
}

QList<std::shared_ptr<const InterfaceInfo>> InterfaceRegistry::interfacesOf(const QString& unit) const
{
    QList<std::shared_ptr<const InterfaceInfo>> found;
    for (const auto& entry : m_interfaces)
        if (entry->unit == unit)
            found.append(entry);
    return found;
}

std::shared_ptr<const InterfaceInfo> InterfaceRegistry::findByIdentity(const QUuid& identity) const
{
    for (const auto& entry : m_interfaces)
        if (entry->identity == identity)
            return entry;
    return nullptr;
}

InterfaceRegistry::OperationRef InterfaceRegistry::findOperation(const QString& qualifiedName) const
{
    const qsizetype dot = qualifiedName.indexOf(QLatin1Char('.'));
    // Refuses both a missing dot (-1) and an empty interface name (0). "ICargas.AdicionarCarga"
    // has its dot at 7 and splits into left(7) and mid(8).
    if (dot <= 0)
        return {};
    // Only the first interface of that name is searched, even if a later namesake has the
    // operation.
    const auto entry = find(qualifiedName.left(dot));
    if (!entry)
        return {};
    const OperationInfo* operation = entry->operation(qualifiedName.mid(dot + 1));
    // The operation points into the entry, so both are returned together and the reference keeps
    // the pointer valid.
    return operation ? OperationRef{entry, operation} : OperationRef{};
}

void InterfaceRegistry::unregisterUnit(const QString& unit)
{
    m_interfaces.removeIf([&unit](const auto& entry) { return entry->unit == unit; });
}

} // namespace soap
