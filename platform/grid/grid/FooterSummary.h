#pragma once

#include "grid/Column.h"

#include <QString>

namespace db {
class Query;
}

namespace grid {

// The value of a footer summary over every row of a query, and its text.
class FooterSummary {
public:
    // Count of rows, or sum of the field's non-null values; reads every row.
    static double compute(db::Query& query, int fieldIndex, SummaryKind kind);

    // The number picture may carry literal text and sections for negative and
    // zero values: "Total:,0" gives "Total:1.234", " ,0.00;- ,0.00" gives
    // "- 12,50" for -12.5; an empty format gives the number alone.
    static QString text(const QString& format, double value);
};

} // namespace grid
