#pragma once

#include "sheet/Cell.h"

#include <QList>

namespace sheet {

// One row of a sheet. `line` is the number a user finds the row at: the CSV line on
// which the row starts (a line break inside quotes does not start a row), the XLSX
// row number.
struct Row {
    qint64 line = 0;
    QList<Cell> cells;

    // An empty cell past the row's end, so callers can index any column.
    Cell cell(int column) const { return column < cells.size() ? cells.at(column) : Cell{}; }
};

} // namespace sheet
