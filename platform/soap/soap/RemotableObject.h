#pragma once

#include "soap/TypeInfo.h"
#include "soap/Value.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace soap {

class TypeRegistry;

// An object of a registered data type: one slot per member of its class (the
// base's members first), each with its value and, for an optional member, the
// "specified" flag.
//
// Assigning a member stores the value and sets the flag, so the serializer
// writes an optional member only once it has been assigned, even to an empty
// text or a zero. A required member is always written; until assigned it holds
// its type's default. The object owns what its members hold: freeing it frees
// every object and every array of objects below it.
class RemotableObject {
public:
    RemotableObject(std::shared_ptr<const TypeInfo> type, const TypeRegistry& registry);
    ~RemotableObject();
    RemotableObject(const RemotableObject&) = delete;
    RemotableObject& operator=(const RemotableObject&) = delete;

    const TypeInfo& type() const { return *m_type; }
    std::shared_ptr<const TypeInfo> typeInfo() const { return m_type; }
    const TypeRegistry& registry() const { return m_registry; }

    int memberCount() const { return int(m_members.size()); }
    const MemberInfo& member(int index) const { return m_members[index]; }
    // -1 for a name the class does not have.
    int indexOf(const QString& memberName) const;

    // Throws SoapError for an unknown member or a value that does not fit it.
    void set(const QString& memberName, Value value);
    void set(int index, Value value);
    const Value& value(const QString& memberName) const;
    const Value& value(int index) const { return m_slots[index].value; }
    // The object a member holds, null when it holds none.
    RemotableObject* object(const QString& memberName) const { return value(memberName).object(); }
    // Assigns a fresh object of the member's class and returns it.
    RemotableObject& makeObject(const QString& memberName);

    bool isSpecified(const QString& memberName) const;
    bool isSpecified(int index) const { return m_slots[index].specified; }
    // What the serializer asks: a required member always, an optional one once assigned.
    bool isStored(int index) const { return !m_members[index].optional || m_slots[index].specified; }
    // Back to never assigned: an optional member leaves the message again.
    void unassign(const QString& memberName);

    std::unique_ptr<RemotableObject> clone() const;
    // Same class, equal values, and the same flags on optional members.
    bool equals(const RemotableObject& other) const;

    // Objects alive in the process: lets a test see that freeing a result freed
    // everything it held.
    static int liveCount();

private:
    struct Slot {
        Value value;
        bool specified = false;
    };

    int requireIndex(const QString& memberName) const;
    void freeMembers();

    std::shared_ptr<const TypeInfo> m_type;
    const TypeRegistry& m_registry;
    QList<MemberInfo> m_members;
    std::vector<Slot> m_slots;
};

} // namespace soap
