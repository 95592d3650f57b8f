/*
 * Keeps a query's rows in layers: cells as read in blocks, added rows beside them, and cached
 * changes on top. current() prefers a cached change and falls back to base(). Which rows are
 * visible is held apart in m_order, written out only once a row is added or hidden.
 * commitChanges() moves the cached values down into the base, while cancelChanges() drops them and
 * repairs the visible order.
 */
#include "db/RowStore.h"

#include "db/ValueConversion.h"

#include <algorithm>
#include <numeric>

namespace db {

void RowStore::reset(int columns)
{
    m_columns = columns;
    m_readCount = 0;
    m_blocks.clear();
    m_added = {};
    m_changes = {};
    m_changeOrder = {};
    m_deletions = {};
    m_order = {};
    m_readOrder = true;
}

void RowStore::leaveReadOrder()
{
    if (!m_readOrder)
        return;
    m_order.resize(size_t(m_readCount));
    std::iota(m_order.begin(), m_order.end(), 0);
    m_readOrder = false;
}

int RowStore::positionOf(RowId id) const
{
    // In read order an id is its own position, and no added row can exist yet because addRow()
    // leaves that order.
    if (m_readOrder)
        return id < m_readCount ? id : -1;
    // Read rows stay in read order, so the search can start near the row's own index.
    if (id < addedBase && id < int(m_order.size()) && m_order[size_t(id)] == id)
        return id;
    const auto it = std::find(m_order.begin(), m_order.end(), id);
    return it == m_order.end() ? -1 : int(it - m_order.begin());
}

void RowStore::addBlock()
{
    // At least one cell per row is asked for, even without columns. With 10 columns a block takes
    // 512 * 10 = 5120 cells.
    m_blocks.push_back(RowBlockPool::instance().take(size_t(blockRows) * size_t(std::max(m_columns, 1))));
    m_blocks.back()->prepare(m_columns);
}

QVariant RowStore::base(RowId id, int column) const
{
    // Added ids count up from addedBase, so addedBase + 2 is m_added[2].
    if (id >= addedBase)
        return m_added[size_t(id - addedBase)][size_t(column)];
    return blockOf(id).value(readRow(id)[column]);
}

QVariant RowStore::current(RowId id, int column) const
{
    if (!m_changes.empty()) {
        const auto it = m_changes.find(id);
        if (it != m_changes.end())
            return it->second.values[size_t(column)];
    }
    return base(id, column);
}

QVariant RowStore::changedAs(RowId id, int column, FieldType type) const
{
    if (id >= addedBase || m_changes.count(id) > 0)
        return readAsType(current(id, column), type);
    return blockOf(id).valueAs(readRow(id)[column], type);
}

std::vector<QVariant> RowStore::currentRow(RowId id) const
{
    std::vector<QVariant> row(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c)
        row[size_t(c)] = current(id, c);
    return row;
}

std::vector<QVariant> RowStore::baseRow(RowId id) const
{
    std::vector<QVariant> row(static_cast<size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c)
        row[size_t(c)] = base(id, c);
    return row;
}

void RowStore::setBase(RowId id, const std::vector<QVariant>& values)
{
    if (id >= addedBase) {
        m_added[size_t(id - addedBase)] = values;
        return;
    }
    RowBlock& block = blockOf(id);
    Cell* cells = readRow(id);
    // New text goes to the end of the arena, and the bytes it replaces stay there until the block
    // is prepared again.
    for (int c = 0; c < m_columns; ++c)
        block.setValue(cells[c], values[size_t(c)]);
}

RowStore::RowId RowStore::addRow(int position)
{
    // m_added shrinks only in reset(), so the id of a hidden or reverted row is not given out
    // again.
    const RowId id = addedBase + RowId(m_added.size());
    m_added.emplace_back(size_t(m_columns));
    // Must come before the clamp: in read order m_order is empty, and every position would become
    // 0.
    leaveReadOrder();
    position = std::clamp(position, 0, int(m_order.size()));
    m_order.insert(m_order.begin() + position, id);
    return id;
}

void RowStore::hide(RowId id)
{
    const int pos = positionOf(id);
    if (pos < 0)
        return;
    // The position found above stays valid, because the order written out here puts row i at index
    // i.
    leaveReadOrder();
    m_order.erase(m_order.begin() + pos);
}

const RowStore::Change* RowStore::changeOf(RowId id) const
{
    const auto it = m_changes.find(id);
    return it == m_changes.end() ? nullptr : &it->second;
}

void RowStore::recordEdit(RowId id, const std::vector<QVariant>& values)
{
    auto it = m_changes.find(id);
    if (it != m_changes.end()) {
        // Only the values change: an inserted row stays Inserted, and the row keeps its place in
        // the change order.
        it->second.values = values;
        return;
    }
    m_changes.emplace(id, Change{Kind::Modified, values});
    m_changeOrder.push_back(id);
}

void RowStore::recordInsert(RowId id, const std::vector<QVariant>& values)
{
    m_changes[id] = Change{Kind::Inserted, values};
    m_changeOrder.push_back(id);
}

void RowStore::recordDelete(RowId id)
{
    const int pos = positionOf(id);
    auto it = m_changes.find(id);
    if (it != m_changes.end() && it->second.kind == Kind::Inserted) {
        // An added row that is deleted again leaves no change behind. forget() erases the entry,
        // so the iterator must not be used after it.
        forget(id);
        hide(id);
        return;
    }
    // Taken before hide() removes the row. With 4, 5, 6 visible, deleting 5 stores 6, and deleting
    // 6 stores -1, which means the end.
    const RowId next = (pos >= 0 && pos + 1 < visibleCount()) ? idAt(pos + 1) : -1;
    if (it == m_changes.end()) {
        it = m_changes.emplace(id, Change{Kind::Deleted, currentRow(id)}).first;
        m_changeOrder.push_back(id);
    }
    it->second.kind = Kind::Deleted;
    it->second.nextVisible = next;
    m_deletions.push_back(id);
    hide(id);
}

void RowStore::commitChanges()
{
    for (RowId id : m_changeOrder) {
        const Change& change = m_changes.at(id);
        // Deleted rows have nothing to write; they are already out of m_order and stay hidden.
        if (change.kind != Kind::Deleted)
            setBase(id, change.values);
    }
    m_changes.clear();
    m_changeOrder.clear();
    m_deletions.clear();
}

void RowStore::cancelChanges()
{
    // Deleted rows go back in reverse order of deletion, so a row whose neighbour
    // was deleted after it finds that neighbour already back in place.
    if (!m_deletions.empty())
        leaveReadOrder();
    // With rows 1, 2, 3, deleting 2 stores 3 as its neighbour, then deleting 3 stores -1. Going
    // backwards, 3 returns to the end first, and 2 then finds it and goes in front.
    for (auto it = m_deletions.rbegin(); it != m_deletions.rend(); ++it) {
        const RowId next = m_changes.at(*it).nextVisible;
        const int pos = next < 0 ? -1 : positionOf(next);
        m_order.insert(pos < 0 ? m_order.end() : m_order.begin() + pos, *it);
    }
    for (RowId id : m_changeOrder) {
        if (m_changes.at(id).kind == Kind::Inserted)
            hide(id);
    }
    m_changes.clear();
    m_changeOrder.clear();
    m_deletions.clear();
}

void RowStore::revert(RowId id)
{
    const Change* change = changeOf(id);
    if (!change || change->kind == Kind::Deleted)
        return;
    if (change->kind == Kind::Inserted)
        hide(id);
    // Comes last, because it erases the entry that change points to.
    forget(id);
}

void RowStore::forget(RowId id)
{
    m_changes.erase(id);
    m_changeOrder.erase(std::remove(m_changeOrder.begin(), m_changeOrder.end(), id), m_changeOrder.end());
    m_deletions.erase(std::remove(m_deletions.begin(), m_deletions.end(), id), m_deletions.end());
}

size_t RowStore::memoryEstimate() const
{
    size_t bytes = m_order.capacity() * sizeof(RowId);
    for (const RowBlockPool::Handle& block : m_blocks)
        bytes += block->memoryUse();
    return bytes;
}

} // namespace db
