#pragma once

#include "report/BandKind.h"
#include "report/DeviceMetrics.h"
#include "report/ReportDocument.h"

#include <memory>

namespace report {

class Band;
class Report;
struct BandSnapshot;

// The first pass: walks the rows, runs the band events, measures the bands on
// the output device and distributes them over pages. The page count is known
// only at its end, which is why painting ("Página N de M") is a second pass.
class ReportLayout {
public:
    ReportLayout(Report& report, const DeviceMetrics& metrics);
    ReportDocument run(const QDateTime& printDateTime);

private:
    void setRow(int recNo);
    void startPage();
    void finishPage();
    void newPage();
    void placeFixed(BandKind kind);
    void placeFlowing(BandKind kind);
    void placeFooter();
    void place(const std::shared_ptr<BandSnapshot>& snapshot, qreal offsetMm, qreal heightMm);
    std::shared_ptr<BandSnapshot> printBand(BandKind kind);
    std::shared_ptr<BandSnapshot> snapshot(const Band& band) const;
    qreal cutOffset(const BandSnapshot& snapshot, qreal fromMm, qreal availableMm) const;
    qreal footerReserve() const;

    Report& m_report;
    DeviceMetrics m_metrics;
    ReportDocument m_document;
    QRectF m_printable;
    qreal m_y = 0;
    qreal m_bodyBottom = 0;
    bool m_pageHasBody = false;
    int m_lastPrintedRecNo = 0;
};

} // namespace report
