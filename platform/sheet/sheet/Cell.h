#pragma once

#include <QDate>
#include <QString>

namespace sheet {

// What the file says a cell holds. CSV says nothing, so its cells are Text or Empty;
// XLSX says it in the cell's type and its number format.
enum class CellKind { Empty, Text, Number, Date, Boolean, Error };

// One cell as read. `text` is the file's own text: for an XLSX number or date the
// stored number ("1000.5", "46022"), for a boolean "1" or "0".
struct Cell {
    QString text;
    CellKind kind = CellKind::Empty;
    double number = 0;      // Number, Date (the serial) and Boolean cells
    QDate date;             // Date cells
    bool formula = false;   // the value is the formula's cached result
    bool merged = false;    // inside a merged range (its first cell holds the value)
};

} // namespace sheet
