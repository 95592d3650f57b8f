#pragma once

#include "report/ReportItem.h"

#include <QColor>
#include <QList>
#include <memory>
#include <vector>

namespace report {

// One printing of a band as the layout pass left it: its prepared item copies,
// its final height and where it may be cut between pages.
struct BandSnapshot {
    std::vector<std::unique_ptr<ReportItem>> items;
    qreal heightMm = 0;
    QColor background;
    QList<qreal> breakOffsets;  // sorted, millimetres from the band's top
};

} // namespace report
