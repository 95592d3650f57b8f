/*
 * Owns a band's items in insertion order and finds them by address or by name.
 */
#include "report/Band.h"

#include <algorithm>

namespace report {

Band::Band(BandKind kind)
    : m_kind(kind)
{
}

void Band::addItem(std::unique_ptr<ReportItem> item)
{
    // A null entry would crash findItem and rightmostEdge, which dereference every item.
    if (item)
        m_items.push_back(std::move(item));
}

void Band::removeItem(const ReportItem* item)
{
    // Erasing destroys the item, so the caller's pointer is dangling afterwards.
    std::erase_if(m_items, [item](const auto& owned) { return owned.get() == item; });
}

ReportItem* Band::findItem(const QString& name) const
{
    for (const auto& item : m_items) {
        if (item->name() == name)
            return item.get();
    }
    return nullptr;
}

qreal Band::rightmostEdge() const
{
    qreal edge = 0;
    for (const auto& item : m_items)
        edge = std::max(edge, item->geometry().right());
    return edge;
}

} // namespace report
