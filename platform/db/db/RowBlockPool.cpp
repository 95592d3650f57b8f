/*
 * Recycles row blocks between queries through one shared pool. A handle from take() hands its
 * block back through Release to giveBack(), which files it under its cell capacity for a later
 * take() of that same capacity. One mutex guards the kept blocks and their byte count.
 */
#include "db/RowBlockPool.h"

namespace db {

void RowBlockPool::Release::operator()(RowBlock* block) const
{
    RowBlockPool::instance().giveBack(block);
}

RowBlockPool& RowBlockPool::instance()
{
    // Never destroyed: blocks may come back from queries that outlive static destruction.
    static auto* pool = new RowBlockPool;
    return *pool;
}

RowBlockPool::Handle RowBlockPool::take(size_t cellCapacity)
{
    {
        const std::lock_guard lock(m_mutex);
        std::vector<std::unique_ptr<RowBlock>>& kept = m_kept[cellCapacity];
        if (!kept.empty()) {
            RowBlock* block = kept.back().release();
            kept.pop_back();
            // A kept block is not touched while it waits, so this subtracts exactly what
            // giveBack() added.
            m_keptBytes -= block->memoryUse();
            return Handle(block);
        }
    }
    return Handle(new RowBlock(cellCapacity));
}

void RowBlockPool::giveBack(RowBlock* block)
{
    // Owned before the lock is taken, so a block over the limit is freed after the mutex is
    // released.
    std::unique_ptr<RowBlock> owned(block);
    const std::lock_guard lock(m_mutex);
    if (m_keptBytes + owned->memoryUse() > maxKeptBytes)
        return;
    m_keptBytes += owned->memoryUse();
    m_kept[owned->cellCapacity()].push_back(std::move(owned));
}

void RowBlockPool::clear()
{
    std::unordered_map<size_t, std::vector<std::unique_ptr<RowBlock>>> freed;
    const std::lock_guard lock(m_mutex);
    freed.swap(m_kept);
    m_keptBytes = 0;
}

size_t RowBlockPool::keptBytes() const
{
    const std::lock_guard lock(m_mutex);
    return m_keptBytes;
}

} // namespace db
