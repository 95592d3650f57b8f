#pragma once

#include "soap/InterfaceInfo.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <memory>

namespace soap {

// The invokable-interface registry: the interfaces of the services a client may
// call, in the order they were registered. Entries are immutable once registered
// and go away per unit (or all at once) when their registrant is unloaded.
//
// Two units may register interfaces of the same name and identity (the same
// service declared twice); look-ups by name alone answer the first registered.
class InterfaceRegistry {
public:
    struct OperationRef {
        std::shared_ptr<const InterfaceInfo> interface;
        const OperationInfo* operation = nullptr;
        explicit operator bool() const { return operation != nullptr; }
    };

    // The registry every unit of the process registers in.
    static InterfaceRegistry& instance();

    // Refuses a second interface of the same name in the same unit.
    std::shared_ptr<const InterfaceInfo> registerInterface(InterfaceInfo info);

    QList<std::shared_ptr<const InterfaceInfo>> interfaces() const { return m_interfaces; }
    std::shared_ptr<const InterfaceInfo> find(const QString& name) const;
    std::shared_ptr<const InterfaceInfo> find(const QString& unit, const QString& name) const;
    QList<std::shared_ptr<const InterfaceInfo>> findAll(const QString& name) const;
    QList<std::shared_ptr<const InterfaceInfo>> interfacesOf(const QString& unit) const;
    std::shared_ptr<const InterfaceInfo> findByIdentity(const QUuid& identity) const;
    // "ICargas.AdicionarCarga"; empty when either part is unknown.
    OperationRef findOperation(const QString& qualifiedName) const;

    int count() const { return int(m_interfaces.size()); }
    bool isEmpty() const { return m_interfaces.isEmpty(); }
    void unregisterUnit(const QString& unit);
    void clear() { m_interfaces.clear(); }

private:
    QList<std::shared_ptr<const InterfaceInfo>> m_interfaces;
};

} // namespace soap
