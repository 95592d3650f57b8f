/*
 * Keeps the member values of one object in slots that run parallel to its flattened member list,
 * so an index means the same in both. Access by name goes through one look-up that throws for an
 * unknown name. Assignment checks the value before the slot changes, while cloning and unassigning
 * write the slots directly. Type names are resolved in the unit of the object's class, through a
 * registry held by reference, which must outlive the object.
 */
#include "soap/RemotableObject.h"

#include "soap/SoapError.h"
#include "soap/TypeRegistry.h"
#include "soap/ValueChecker.h"

#include <atomic>

namespace soap {

namespace {

// Atomic, so that objects made and freed on different threads are counted correctly.
std::atomic<int> g_liveObjects{0};

} // namespace

// The type must not be null. The member list is read through m_type, which is declared first,
// because the parameter has already been moved from.
RemotableObject::RemotableObject(std::shared_ptr<const TypeInfo> type, const TypeRegistry& registry)
    : m_type(std::move(type)), m_registry(registry), m_members(m_type->allMembers())
{
    const ValueChecker checker(m_registry, m_type->unit);
    m_slots.reserve(m_members.size());
    for (const MemberInfo& member : m_members)
        m_slots.push_back(Slot{member.optional ? Value() : checker.defaultValue(member.type, member.repeated), false});
    // Comes last: if a default value throws above, the destructor does not run, and the count must
    // not have been raised.
    ++g_liveObjects;
}

RemotableObject::~RemotableObject()
{
    freeMembers();
    --g_liveObjects;
}

// Each reference is cleared before what it held is freed, so nothing reachable
// from this object ever points at a dying member; the arrays are emptied last.
void RemotableObject::freeMembers()
{
    for (Slot& slot : m_slots) {
        Value held = std::move(slot.value);
        // A moved-from value keeps its kind and could still claim to hold an object it has lost;
        // this makes the slot a proper nil before the object is freed.
        slot.value = Value();
        held = Value();
    }
    m_slots.clear();
}

int RemotableObject::liveCount()
{
    return g_liveObjects.load();
}

// The first match wins, so a base's member is found before one of the same name in a derived
// class.
int RemotableObject::indexOf(const QString& memberName) const
{
    for (int i = 0; i < m_members.size(); ++i)
        if (m_members[i].name == memberName)
            return i;
    return -1;
}

int RemotableObject::requireIndex(const QString& memberName) const
{
    const int index = indexOf(memberName);
    if (index < 0)
        throw SoapError(QStringLiteral("%1 has no member %2").arg(m_type->name, memberName));
    return index;
}

void RemotableObject::set(const QString& memberName, Value value)
{
    set(requireIndex(memberName), std::move(value));
}

// The index must be within the member list. If the check throws, the slot and its flag stay as
// they were.
void RemotableObject::set(int index, Value value)
{
    const MemberInfo& member = m_members[index];
    ValueChecker(m_registry, m_type->unit)
        .check(member.type, member.repeated, value, QStringLiteral("%1.%2").arg(m_type->name, member.name));
    m_slots[index].value = std::move(value);
    m_slots[index].specified = true;
}

const Value& RemotableObject::value(const QString& memberName) const
{
    return m_slots[requireIndex(memberName)].value;
}

RemotableObject& RemotableObject::makeObject(const QString& memberName)
{
    const int index = requireIndex(memberName);
    const MemberInfo& member = m_members[index];
    const auto memberType = member.type.isBuiltin ? nullptr : m_registry.resolve(m_type->unit, member.type.name);
    if (member.repeated || !memberType || !memberType->isClass())
        throw SoapError(QStringLiteral("%1.%2 does not hold an object").arg(m_type->name, member.name));
    set(index, Value(m_registry.create(memberType)));
    // The slot owns the object, so the reference ends when the member is next assigned or
    // unassigned.
    return *m_slots[index].value.object();
}

bool RemotableObject::isSpecified(const QString& memberName) const
{
    return m_slots[requireIndex(memberName)].specified;
}

void RemotableObject::unassign(const QString& memberName)
{
    const int index = requireIndex(memberName);
    const MemberInfo& member = m_members[index];
    m_slots[index].value =
        member.optional ? Value() : ValueChecker(m_registry, m_type->unit).defaultValue(member.type, member.repeated);
    m_slots[index].specified = false;
}

std::unique_ptr<RemotableObject> RemotableObject::clone() const
{
    auto copy = std::make_unique<RemotableObject>(m_type, m_registry);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        // Goes straight into the slot, because set() would flag every member as assigned, even
        // those that never were.
        copy->m_slots[i].value = m_slots[i].value.clone();
        copy->m_slots[i].specified = m_slots[i].specified;
    }
    return copy;
}

bool RemotableObject::equals(const RemotableObject& other) const
{
    // Compares registry entries by address, so classes of the same name in two units differ. Past
    // this point both objects have the same members, and one index serves both.
    if (m_type != other.m_type)
        return false;
    // A required member is written whether assigned or not: only an optional
    // member's flag tells two objects apart.
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (m_members[int(i)].optional && m_slots[i].specified != other.m_slots[i].specified)
            return false;
        if (!(m_slots[i].value == other.m_slots[i].value))
            return false;
    }
    return true;
}

} // namespace soap
