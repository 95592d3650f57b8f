/*
 * Turns the report's rows into pages of placed band snapshots. run selects each row on the
 * report's record, printBand and snapshot produce its detail band, and placeFlowing puts that at
 * m_y, opening new pages as space runs out. startPage places the header bands before it fixes
 * m_bodyBottom, and finishPage adds the footer last. These steps share m_y, the current record
 * number and the document being built, so their order matters.
 */
#include "report/ReportLayout.h"

#include "db/Exception.h"
#include "report/Band.h"
#include "report/BandSnapshot.h"
#include "report/Report.h"

#include <algorithm>

namespace report {

namespace {
// Rounding slack when comparing heights in millimetres.
constexpr qreal kToleranceMm = 0.01;
}

ReportLayout::ReportLayout(Report& report, const DeviceMetrics& metrics)
    : m_report(report)
    , m_metrics(metrics)
{
}

ReportDocument ReportLayout::run(const QDateTime& printDateTime)
{
    m_document.page = m_report.page();
    m_document.printDateTime = printDateTime;
    m_printable = m_report.page().printableRectMm();
    const int rows = m_report.rowCount();
    // The first page's headers are printed before the loop, so the first row must already be
    // current; 0 stands for a report without rows.
    setRow(rows > 0 ? 1 : 0);
    startPage();
    for (int recNo = 1; recNo <= rows; ++recNo) {
        setRow(recNo);
        placeFlowing(BandKind::Detail);
        m_lastPrintedRecNo = recNo;
    }
    placeFlowing(BandKind::Summary);
    finishPage();
    // The document is moved out and m_lastPrintedRecNo is not reset, so use a new layout object
    // for each run.
    return std::move(m_document);
}

void ReportLayout::setRow(int recNo)
{
    m_report.record().setRecNo(recNo);
}

void ReportLayout::startPage()
{
    m_document.pages.emplace_back();
    m_y = m_printable.top();
    // Headers do not count as body: a page that holds only headers is still an empty one for
    // placeFlowing.
    m_pageHasBody = false;
    placeFixed(BandKind::PageHeader);
    if (m_document.pages.size() == 1)
        placeFixed(BandKind::Title);
    placeFixed(BandKind::ColumnHeader);
    m_bodyBottom = m_printable.bottom() - footerReserve();
}

void ReportLayout::finishPage()
{
    // The footer stands for the last row printed on its page.
    const int current = m_report.record().recNo();
    if (m_lastPrintedRecNo > 0)
        setRow(m_lastPrintedRecNo);
    placeFooter();
    // When the page ends in mid-run, the row being placed is current again before the next page
    // prints its headers.
    setRow(current);
}

void ReportLayout::newPage()
{
    finishPage();
    startPage();
}

qreal ReportLayout::footerReserve() const
{
    const Band* footer = m_report.findBand(BandKind::PageFooter);
    return footer && footer->isVisible() ? footer->height() : 0;
}

void ReportLayout::placeFooter()
{
    const qreal reserve = footerReserve();
    const auto snap = printBand(BandKind::PageFooter);
    if (!snap)
        return;
    m_y = m_printable.bottom() - reserve;
    place(snap, 0, snap->heightMm);
}

void ReportLayout::placeFixed(BandKind kind)
{
    if (const auto snap = printBand(kind))
        place(snap, 0, snap->heightMm);
}

void ReportLayout::placeFlowing(BandKind kind)
{
    // Taken once, before the page is known, so the before-print event runs once per band even when
    // the band moves to a new page or is cut.
    const auto snap = printBand(kind);
    if (!snap)
        return;
    qreal offset = 0;
    for (;;) {
        const qreal remaining = snap->heightMm - offset;
        const qreal available = m_bodyBottom - m_y;
        if (remaining <= available + kToleranceMm) {
            place(snap, offset, remaining);
            m_pageHasBody = true;
            return;
        }
        // The new page has no body yet, so the next turn either places the band or cuts it; this
        // branch cannot repeat endlessly.
        if (m_pageHasBody) {
            newPage();
            continue;
        }
        // Taller than an empty page: print what fits and go on on the next page.
        if (available <= kToleranceMm)
            throw db::Exception(QStringLiteral("O cabeçalho e o rodapé do relatório não deixam espaço na página para os dados."));
        // With 200 mm free on each page and no break offsets, a 450 mm band is placed as pieces of
        // 200, 200 and 50 mm.
        const qreal cut = cutOffset(*snap, offset, available);
        place(snap, offset, cut - offset);
        offset = cut;
        newPage();
    }
}

void ReportLayout::place(const std::shared_ptr<BandSnapshot>& snapshot, qreal offsetMm, qreal heightMm)
{
    m_document.pages.back().bands.push_back({snapshot, m_y, offsetMm, heightMm});
    m_y += heightMm;
}

qreal ReportLayout::cutOffset(const BandSnapshot& snapshot, qreal fromMm, qreal availableMm) const
{
    // Takes the last break offset that fits, which relies on the offsets being sorted: from 0 with
    // 100 mm free, breaks at 40, 80 and 120 give 80. Offsets at or before fromMm are refused
    // because the band would not advance. Without a usable break the cut falls at the page's edge.
    qreal cut = fromMm + availableMm;
    const auto fits = [&](qreal offset) { return offset > fromMm + kToleranceMm && offset <= cut + kToleranceMm; };
    const auto it = std::find_if(snapshot.breakOffsets.rbegin(), snapshot.breakOffsets.rend(), fits);
    return it != snapshot.breakOffsets.rend() ? *it : cut;
}

std::shared_ptr<BandSnapshot> ReportLayout::printBand(BandKind kind)
{
    Band* band = m_report.findBand(kind);
    if (!band || !band->isVisible())
        return nullptr;
    bool printBand = true;
    if (band->beforePrint)
        band->beforePrint(*band, printBand);
    // The handler can suppress the band through the flag or by hiding it, so visibility is tested
    // again.
    if (!printBand || !band->isVisible())
        return nullptr;
    return snapshot(*band);
}

std::shared_ptr<BandSnapshot> ReportLayout::snapshot(const Band& band) const
{
    auto snap = std::make_shared<BandSnapshot>();
    snap->background = band.backgroundColor();
    qreal height = band.height();
    for (const auto& item : band.items()) {
        if (!item->isVisible())
            continue;
        auto copy = item->clone();
        copy->prepare(m_report.record(), m_metrics);
        const QRectF& design = item->geometry();
        const qreal paddingBelow = std::max<qreal>(0, band.height() - design.bottom());
        // Keeps the design gap below an item that grows: in a 10 mm band, an item at 2 mm that is
        // 5 mm high leaves 3 mm below, so if it needs 12 mm the band becomes 2 + 12 + 3 = 17 mm.
        height = std::max(height, design.top() + copy->requiredHeight() + paddingBelow);
        for (qreal offset : copy->breakOffsets())
            snap->breakOffsets.append(design.top() + offset);
        snap->items.push_back(std::move(copy));
    }
    // The growth is known only after every visible item is measured, hence the second loop.
    const qreal growth = height - band.height();
    for (auto& copy : snap->items) {
        if (growth > 0 && copy->stretchesWithBand())
            copy->setHeight(copy->geometry().height() + growth);
    }
    std::sort(snap->breakOffsets.begin(), snap->breakOffsets.end());
    snap->heightMm = height;
    return snap;
}

} // namespace report
