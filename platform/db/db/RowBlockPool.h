#pragma once

#include "db/RowBlock.h"

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace db {

// Row blocks given back by closed queries, kept for the next query. Fresh memory
// costs a page fault per page on first touch, which made filling new blocks the
// larger part of a fetch; a kept block is already mapped. At most a fixed number of
// bytes is kept; what is given back beyond that is freed.
class RowBlockPool {
public:
    struct Release {
        void operator()(RowBlock* block) const;
    };
    using Handle = std::unique_ptr<RowBlock, Release>;

    static RowBlockPool& instance();

    Handle take(size_t cellCapacity);
    void giveBack(RowBlock* block);
    void clear();  // frees every kept block
    size_t keptBytes() const;

private:
    static constexpr size_t maxKeptBytes = size_t(32) << 20;

    mutable std::mutex m_mutex;
    std::unordered_map<size_t, std::vector<std::unique_ptr<RowBlock>>> m_kept;  // by cell capacity
    size_t m_keptBytes = 0;
};

} // namespace db
