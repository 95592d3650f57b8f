#pragma once

class QPagedPaintDevice;
class QPainter;

namespace report {

struct PlacedBand;
struct ReportDocument;

// The second pass: paints a laid-out document on a paged device (PDF writer,
// printer, print preview), one device page per report page.
class ReportPainter {
public:
    // The painter must be active on the device.
    static void paint(const ReportDocument& document, QPagedPaintDevice& device, QPainter& painter);

private:
    static void paintBand(const ReportDocument& document, const PlacedBand& placed, QPainter& painter, int pageNumber);
};

} // namespace report
