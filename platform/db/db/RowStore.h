#pragma once

#include "db/RowBlockPool.h"
#include "db/RowWriter.h"

#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

// The rows a query holds: the rows as read (cells in blocks of rows), rows
// added since the query opened, the cached changes with their order, and the order
// in which the rows are visible. A row keeps its id for as long as the query is
// open; ids of added rows start at addedBase so they never meet ids of read rows.
class RowStore {
public:
    using RowId = int;
    static constexpr RowId addedBase = 1 << 30;
    enum class Kind { Modified, Inserted, Deleted };

    struct Change {
        Kind kind;
        std::vector<QVariant> values;  // current values of the row
        RowId nextVisible = -1;        // for a deleted row: where it goes back on cancel
    };

    void reset(int columns);
    int columns() const { return m_columns; }
    int readCount() const { return m_readCount; }

    // Appends a row as read; fill(RowWriter&) sets every column.
    template <typename Fill> RowId appendRead(Fill&& fill)
    {
        const RowId id = m_readCount;
        if (id % blockRows == 0)
            addBlock();
        RowWriter writer(*m_blocks.back(), readRow(id));
        fill(writer);
        ++m_readCount;
        if (!m_readOrder)
            m_order.push_back(id);
        return id;
    }

    int visibleCount() const { return m_readOrder ? m_readCount : int(m_order.size()); }
    RowId idAt(int position) const { return m_readOrder ? position : m_order[size_t(position)]; }
    int positionOf(RowId id) const;  // -1 when the row is not visible

    QVariant base(RowId id, int column) const;     // as read, or as last written
    QVariant current(RowId id, int column) const;  // with the cached change applied
    // readAsType(current(...)); rows as read, unchanged, decode straight from their cells.
    QVariant currentAs(RowId id, int column, FieldType type) const
    {
        if (id < addedBase && m_changes.empty())
            return blockOf(id).valueAs(readRow(id)[column], type);
        return changedAs(id, column, type);
    }
    std::vector<QVariant> currentRow(RowId id) const;
    std::vector<QVariant> baseRow(RowId id) const;
    void setBase(RowId id, const std::vector<QVariant>& values);

    // A new row of nulls, visible at the position; not a change until recorded.
    RowId addRow(int position);
    void hide(RowId id);

    const Change* changeOf(RowId id) const;
    void recordEdit(RowId id, const std::vector<QVariant>& values);
    void recordInsert(RowId id, const std::vector<QVariant>& values);
    void recordDelete(RowId id);

    bool hasChanges() const { return !m_changes.empty(); }
    const std::vector<RowId>& changeOrder() const { return m_changeOrder; }
    void commitChanges();   // the cached values become the rows' own
    void cancelChanges();   // every row back as it was, added rows gone, deleted rows back
    void revert(RowId id);  // one row back as it was

    size_t memoryEstimate() const;

private:
    // Rows as read live in fixed blocks: growing never moves them, and blocks of a
    // closed query serve the next one (RowBlockPool).
    static constexpr int blockRows = 512;
    RowBlock& blockOf(RowId id) const { return *m_blocks[size_t(id / blockRows)]; }
    Cell* readRow(RowId id) const { return blockOf(id).row(id % blockRows); }
    void addBlock();
    QVariant changedAs(RowId id, int column, FieldType type) const;
    void leaveReadOrder();
    void forget(RowId id);

    int m_columns = 0;
    int m_readCount = 0;
    std::vector<RowBlockPool::Handle> m_blocks;
    std::vector<std::vector<QVariant>> m_added;
    std::unordered_map<RowId, Change> m_changes;
    std::vector<RowId> m_changeOrder;
    std::vector<RowId> m_deletions;
    // Until a row is added or hidden the visible rows are the rows as read, in order,
    // and m_order is left empty.
    bool m_readOrder = true;
    std::vector<RowId> m_order;
};

} // namespace db
