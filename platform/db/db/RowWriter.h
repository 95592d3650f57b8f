#pragma once

#include "db/RowBlock.h"

namespace db {

// Where a driver puts the values of one row as read, column by column. Every
// column of the row must be set.
class RowWriter {
public:
    RowWriter(RowBlock& block, Cell* cells) : m_block(block), m_cells(cells) {}

    void setNull(int column) { RowBlock::setNull(m_cells[column]); }
    void setInteger(int column, qint64 value) { RowBlock::setInteger(m_cells[column], value); }
    void setFloat(int column, double value) { RowBlock::setFloat(m_cells[column], value); }
    void setDate(int column, double julianDay) { RowBlock::setDate(m_cells[column], julianDay); }
    void setText(int column, const char* utf8, size_t size) { m_block.setText(m_cells[column], utf8, size); }
    void setBytes(int column, const void* data, size_t size) { m_block.setBytes(m_cells[column], data, size); }
    void setValue(int column, const QVariant& value) { m_block.setValue(m_cells[column], value); }

private:
    RowBlock& m_block;
    Cell* m_cells;
};

} // namespace db
