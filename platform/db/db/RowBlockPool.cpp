#include "db/RowBlockPool.h"

#include <algorithm>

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
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const std::unique_ptr<RowBlock>& block) {
            return block->cellCapacity() == cellCapacity;
        });
        if (kept != m_kept.end()) {
            RowBlock* block = kept->release();
            m_keptBytes -= block->memoryUse();
            *kept = std::move(m_kept.back());
            m_kept.pop_back();
            return Handle(block);
        }
    }
    return Handle(new RowBlock(cellCapacity));
}

void RowBlockPool::giveBack(RowBlock* block)
{
    std::unique_ptr<RowBlock> owned(block);
    const std::lock_guard lock(m_mutex);
    if (m_keptBytes + owned->memoryUse() > maxKeptBytes)
        return;
    m_keptBytes += owned->memoryUse();
    m_kept.push_back(std::move(owned));
}

void RowBlockPool::clear()
{
    std::vector<std::unique_ptr<RowBlock>> freed;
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
