/*
 * Paints each placed band of a finished layout at its position on the device page. paint walks the
 * pages and paintBand builds the context its items draw with: origin, page numbers, print time and
 * the visible part of the band.
 */
#include "report/ReportPainter.h"

#include "report/PaintContext.h"
#include "report/ReportDocument.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace report {

void ReportPainter::paint(const ReportDocument& document, QPagedPaintDevice& device, QPainter& painter)
{
    for (int i = 0; i < document.pageCount(); ++i) {
        // The device already starts on its first page, so asking for one here would leave a blank
        // page in front.
        if (i > 0)
            device.newPage();
        for (const PlacedBand& placed : document.pages[size_t(i)].bands)
            paintBand(document, placed, painter, i + 1);
    }
}

void ReportPainter::paintBand(const ReportDocument& document, const PlacedBand& placed, QPainter& painter,
                              int pageNumber)
{
    const QRectF printable = document.page.printableRectMm();
    // The origin is where the whole band's top would lie: a piece starting 200 mm into its band
    // and placed at 30 mm gets -170, so an item at 210 mm lands at 40 mm.
    PaintContext context{painter, DeviceMetrics(painter.device()),
                         QPointF(printable.left(), placed.topMm - placed.offsetMm), pageNumber,
                         document.pageCount(), document.printDateTime, placed.offsetMm,
                         placed.offsetMm + placed.heightMm};
    const QRectF slice = context.metrics.toPixels(QRectF(printable.left(), placed.topMm, printable.width(), placed.heightMm));
    painter.save();
    // Only a band cut between pages is clipped: a whole band may let a rule at
    // its bottom edge show in full.
    const bool cut = placed.offsetMm > 0 || placed.heightMm < placed.band->heightMm;
    if (cut)
        painter.setClipRect(slice);
    if (placed.band->background.isValid())
        painter.fillRect(slice, placed.band->background);
    for (const auto& item : placed.band->items) {
        if (!cut || item->printsWithin(context.visibleTopMm, context.visibleBottomMm))
            item->paint(context);
    }
    painter.restore();
}

} // namespace report
