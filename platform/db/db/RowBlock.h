#pragma once

#include "db/Cell.h"
#include "db/FieldType.h"

#include <QVariant>
#include <memory>
#include <vector>

namespace db {

// A fixed number of rows as read, stored as cells, with the arena that holds their
// text and bytes. A block is filled once and then only read, except when a posted
// change becomes the row's own (the new text goes to the end of the arena).
class RowBlock {
public:
    explicit RowBlock(size_t cellCapacity);

    size_t cellCapacity() const { return m_capacity; }
    void prepare(int columns);  // empty, for rows of this width; memory is kept
    Cell* row(int index) const { return m_cells.get() + size_t(index) * size_t(m_columns); }

    static void setNull(Cell& cell) { cell.kind = Cell::Kind::Null; }
    static void setInteger(Cell& cell, qint64 value)
    {
        cell.integer = value;
        cell.kind = Cell::Kind::Integer;
    }
    static void setFloat(Cell& cell, double value)
    {
        cell.real = value;
        cell.kind = Cell::Kind::Float;
    }
    static void setDate(Cell& cell, double julianDay)
    {
        cell.real = julianDay;
        cell.kind = Cell::Kind::Date;
    }
    void setText(Cell& cell, const char* utf8, size_t size);
    void setBytes(Cell& cell, const void* data, size_t size);
    void setValue(Cell& cell, const QVariant& value);  // any value; read back as given

    QVariant value(const Cell& cell) const;
    QVariant valueAs(const Cell& cell, FieldType type) const;  // as readAsType of value()
    size_t memoryUse() const;

private:
    bool putInArena(Cell& cell, const void* data, size_t size);

    std::unique_ptr<Cell[]> m_cells;
    size_t m_capacity;
    int m_columns = 0;
    std::vector<char> m_arena;
    std::vector<QVariant> m_others;
};

} // namespace db
