/*
 * Holds one page's placed bands in the order they are painted.
 */
#pragma once

#include "report/PlacedBand.h"

#include <vector>

namespace report {

struct ReportPage {
    std::vector<PlacedBand> bands;
};

} // namespace report
