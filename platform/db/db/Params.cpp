#include "db/Params.h"

#include "db/DbError.h"

namespace db {

Param* Params::findParam(const QString& name) const
{
    for (const auto& p : m_items) {
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    }
    return nullptr;
}

Param& Params::paramByName(const QString& name) const
{
    if (Param* p = findParam(name))
        return *p;
    throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), ErrorCategory::NotFound);
}

void Params::rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<Param>> items;
    items.reserve(names.size());
    for (const QString& name : names) {
        auto survivor = std::find_if(m_items.begin(), m_items.end(), [&](const std::unique_ptr<Param>& p) {
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (survivor != m_items.end()) {
            items.push_back(std::move(*survivor));
        } else {
            items.push_back(std::make_unique<Param>(name));
        }
    }
    m_items = std::move(items);
}

QStringList Params::names() const
{
    QStringList out;
    for (const auto& p : m_items)
        out << p->name();
    return out;
}

} // namespace db
