#pragma once

#include "masterdata/Column.h"

namespace masterdata {

// Columns that several kinds share, with the same header in every file that has
// them (a warehouse's company and a ledger account's company read alike).
class SharedColumns {
public:
    static Column company();
    static Column costObject();
    static Column commitment();
    static Column family();
    static Column group();
    static Column material();
    static Column warehouse();
    static Column unit();
    static Column user();
    static Column name(int characters);
    static Column description(int characters);
    static Column active();
    static Column approvalLevel(int level);
};

} // namespace masterdata
