#pragma once

#include "report/BandSnapshot.h"

#include <memory>

namespace report {

// A band (or, for a band taller than a page, the slice [offset, offset+height)
// of it) placed on a page at topMm from the paper's top edge.
struct PlacedBand {
    std::shared_ptr<const BandSnapshot> band;
    qreal topMm = 0;
    qreal offsetMm = 0;
    qreal heightMm = 0;
};

} // namespace report
