#pragma once

namespace masterdata {

// How a column's cells are read and its values bound and written.
enum class ValueType {
    Code,     // a whole number of at most `size` digits (NUMBER(p))
    Decimal,  // NUMBER(size, scale): decimal comma, thousands dots accepted
    Text,     // VARCHAR2(size): at most `size` characters, kept exactly as typed
    Flag,     // NUMBER(1) read as 0 or 1
    Letter,   // CHAR(1) of a fixed set of letters
    Date,     // a day: dd/mm/yyyy or a date cell
};

} // namespace masterdata
