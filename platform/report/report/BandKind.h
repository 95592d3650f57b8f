#pragma once

namespace report {

// Where a band prints. Per page: page header, (title on the first page only),
// column header, details..., (summary after the last detail), page footer at
// the bottom.
enum class BandKind {
    Title,         // once, on the first page, below the page header
    PageHeader,    // top of every page
    ColumnHeader,  // every page, below the page header (and the title)
    Detail,        // once per row of the report's dataset
    Summary,       // once, after the last detail
    PageFooter,    // bottom of every page, at its design height
};

} // namespace report
