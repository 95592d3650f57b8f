/*
 * Joins the areas' lists into one fixed list, built at the first call, and searches it by exact
 * name; its order is the loading order, and pointers into it stay good while the program runs.
 */
#include "masterdata/Kinds.h"

#include "masterdata/KindAreas.h"

namespace masterdata {

const QList<Kind>& Kinds::all()
{
    static const QList<Kind> kinds = organisationKinds() + peopleKinds() + catalogueKinds() + approvalKinds();
    return kinds;
}

const Kind* Kinds::find(const QString& name)
{
    for (const Kind& kind : all())
        if (kind.name == name)
            return &kind;
    return nullptr;
}

QStringList Kinds::names()
{
    QStringList names;
    for (const Kind& kind : all())
        names << kind.name;
    return names;
}

} // namespace masterdata
