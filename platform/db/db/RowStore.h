#pragma once

#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

namespace db {

// The rows a query holds: the rows as read (one flat array, row after row), rows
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

    // Appends a row as read; valueOf(column) gives each stored value.
    template <typename ValueOf> RowId appendRead(ValueOf&& valueOf)
    {
        const RowId id = m_readCount;
        if (id % blockRows == 0)
            m_blocks.push_back(std::make_unique<QVariant[]>(size_t(blockRows) * size_t(m_columns)));
        QVariant* cells = readRow(id);
        for (int c = 0; c < m_columns; ++c)
            cells[c] = valueOf(c);
        ++m_readCount;
        m_order.push_back(id);
        return id;
    }

    int visibleCount() const { return int(m_order.size()); }
    RowId idAt(int position) const { return m_order[size_t(position)]; }
    int positionOf(RowId id) const;  // -1 when the row is not visible

    const QVariant& base(RowId id, int column) const;     // as read, or as last written
    const QVariant& current(RowId id, int column) const;  // with the cached change applied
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
    // Rows as read live in fixed blocks: growing never moves them, and freed blocks
    // are reused by the next query instead of being faulted in afresh.
    static constexpr int blockRows = 512;
    QVariant* readRow(RowId id) const
    {
        return m_blocks[size_t(id / blockRows)].get() + size_t(id % blockRows) * size_t(m_columns);
    }
    void forget(RowId id);

    int m_columns = 0;
    int m_readCount = 0;
    std::vector<std::unique_ptr<QVariant[]>> m_blocks;
    std::vector<std::vector<QVariant>> m_added;
    std::unordered_map<RowId, Change> m_changes;
    std::vector<RowId> m_changeOrder;
    std::vector<RowId> m_deletions;
    std::vector<RowId> m_order;
};

} // namespace db
