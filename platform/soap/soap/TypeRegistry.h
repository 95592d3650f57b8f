#pragma once

#include "soap/TypeInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace soap {

class RemotableObject;

// The remotable-type registry: every class, array, enumeration and scalar alias
// of every unit, in registration order, with look-ups by registered name and by
// XML name and namespace. Registered names are unique within a unit only: each
// unit carries its own classes, even where several units describe the same XML
// type (the "Banco" of four transport services). Entries are immutable once
// registered and go away per unit (or all at once) when their registrant is
// unloaded; objects made from an entry keep it alive.
class TypeRegistry {
public:
    static TypeRegistry& instance();

    // Refuses a second type of the same registered name in the same unit, and a
    // class whose base is not of its unit.
    std::shared_ptr<const TypeInfo> registerType(TypeInfo info);

    QList<std::shared_ptr<const TypeInfo>> types() const { return m_types; }
    QList<std::shared_ptr<const TypeInfo>> types(const QString& unit) const;
    std::shared_ptr<const TypeInfo> find(const QString& unit, const QString& name) const;
    // The first class registered under this name in any unit.
    std::shared_ptr<const TypeInfo> findClass(const QString& name) const;
    // The first type registered for this XML name and namespace, within the unit
    // when one is given. For an element wrapper pair that is the class holding
    // the members, registered before its wrapper.
    std::shared_ptr<const TypeInfo> findByXmlName(const QString& nameSpace, const QString& xmlName,
                                                  const QString& unit = {}) const;
    QList<std::shared_ptr<const TypeInfo>> findAllByXmlName(const QString& nameSpace, const QString& xmlName,
                                                            const QString& unit = {}) const;

    // The type a reference names within a unit; throws for an unknown name.
    std::shared_ptr<const TypeInfo> resolve(const QString& unit, const QString& name) const;
    // A fresh object of a class, every member unassigned.
    std::unique_ptr<RemotableObject> create(const QString& unit, const QString& className) const;
    std::unique_ptr<RemotableObject> create(std::shared_ptr<const TypeInfo> classType) const;

    int count() const { return int(m_types.size()); }
    int count(TypeInfo::Kind kind, const QString& unit = {}) const;
    // Registered array item names: one per array member of a class.
    int itemNameCount(const QString& unit = {}) const;
    bool isEmpty() const { return m_types.isEmpty(); }
    void unregisterUnit(const QString& unit);
    void clear();

private:
    static QString key(const QString& unit, const QString& name) { return unit + QLatin1Char('\n') + name; }
    void rebuildIndex();

    QList<std::shared_ptr<const TypeInfo>> m_types;
    QHash<QString, std::shared_ptr<const TypeInfo>> m_byName;
};

} // namespace soap
