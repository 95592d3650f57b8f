#pragma once

#include "sheet/Cell.h"
#include "sheet/Parsed.h"

namespace sheet {

// Typed values from cells as Brazilian spreadsheets write them. A cell the file
// typed (an XLSX number or date) is taken as it is; a text is parsed. Surrounding
// spaces are ignored; an empty cell is refused with EmptyValue so that the caller
// decides whether the column is optional.
class ValueParser {
public:
    // Decimal comma, optional thousands dots in groups of three: "1.000,5", "-2,75",
    // "1000". A dot that cannot be a thousands separator ("1.5", "1,000.5") is
    // ambiguous and refused; so are "nan", "inf" and exponents.
    static Parsed<double> decimal(const Cell& cell);

    // Whole codes: "0001" -> 1, "1.0" and "1,00" -> 1 (a spreadsheet's way of showing
    // a whole number), "1,5" -> NotWhole. "1.000" is ambiguous (one or a thousand?).
    // Negative codes are refused (NotWhole): codes count from zero.
    static Parsed<qint64> code(const Cell& cell);

    // dd/mm/yyyy (one-digit day and month accepted), or a date cell. "31/02/2026" is
    // NoSuchDate; "2026-12-31" typed as text is DateFormat.
    static Parsed<QDate> date(const Cell& cell);
};

} // namespace sheet
