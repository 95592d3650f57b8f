/*
 * Keeps the parameters in a list that owns them, with an index of raw pointers by lower-case name
 * beside it; rebuild() must renew both together.
 */
#include "db/Params.h"

#include "db/DbError.h"

#include <unordered_map>

namespace db {

Param* Params::findParam(const QString& name) const
{
    return m_byName.value(name.toLower(), nullptr);
}

Param& Params::paramByName(const QString& name) const
{
    if (Param* p = findParam(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), ErrorCategory::NotFound);
}

void Params::rebuild(const QStringList& names)
{
    // Ownership moves here first, so a surviving Param keeps its address, value and first
    // spelling; the ones left over are destroyed on return.
    std::unordered_map<QString, std::unique_ptr<Param>> previous;
    for (auto& p : m_items)
        previous.emplace(p->name().toLower(), std::move(p));
    m_items.clear();
    m_byName.clear();
    m_items.reserve(names.size());
    for (const QString& name : names) {
        const QString key = name.toLower();
        // A repeated name is skipped: A, b, a gives two parameters. Without this the second lookup
        // would find a survivor already moved out.
        if (m_byName.contains(key))
            continue;
        auto survivor = previous.find(key);
        m_items.push_back(survivor != previous.end() ? std::move(survivor->second) : std::make_unique<Param>(name));
        m_byName.insert(key, m_items.back().get());
    }
}

QStringList Params::names() const
{
    QStringList out;
    for (const auto& p : m_items)
        out << p->name();
    return out;
}

} // namespace db
