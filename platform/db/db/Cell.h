#pragma once

#include <QtGlobal>

namespace db {

// One stored value of a row as read, in 16 bytes: numbers and dates in place, text
// and bytes as a span of their block's arena, anything else as an index into the
// block's list of other values. Dates are Julian day numbers.
struct Cell {
    enum class Kind : quint8 { Null, Integer, Float, Date, Text, Bytes, Other };

    struct Span {
        quint32 offset;
        quint32 size;
    };

    union {
        qint64 integer;
        double real;
        Span span;
        quint32 other;
    };
    Kind kind;
};

static_assert(sizeof(Cell) == 16);

} // namespace db
