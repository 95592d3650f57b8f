/*
 * Answers questions about a registered type by following its chain of base classes: the full
 * member list, a member's place in it, and descent from another type.
 */
#include "soap/TypeInfo.h"

namespace soap {

QList<MemberInfo> TypeInfo::allMembers() const
{
    QList<MemberInfo> all = base ? base->allMembers() : QList<MemberInfo>();
    all += members;
    return all;
}

int TypeInfo::memberIndex(const QString& memberName) const
{
    const QList<MemberInfo> all = allMembers();
    for (int i = 0; i < all.size(); ++i)
        if (all[i].name == memberName)
            return i;
    return -1;
}

// Entries are compared by address, not by name, and the walk starts at the type itself, so a type
// derives from itself.
bool TypeInfo::derivesFrom(const TypeInfo& other) const
{
    for (const TypeInfo* type = this; type; type = type->base.get())
        if (type == &other)
            return true;
    return false;
}

QString TypeInfo::kindName() const
{
    switch (kind) {
    case Kind::Class: return QStringLiteral("class");
    case Kind::Array: return QStringLiteral("array");
    case Kind::Enumeration: return QStringLiteral("enumeration");
    case Kind::Scalar: return QStringLiteral("scalar");
    }
    return {};
}

} // namespace soap
