#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>

namespace report {

enum class PaperSize { A4, Letter };
enum class Orientation { Portrait, Landscape };

// Paper, orientation and margins of a report, in millimetres. The engine places
// every band itself inside the margins, so the output devices get a page layout
// without margins.
class PageSettings {
public:
    PaperSize paperSize() const { return m_paperSize; }
    void setPaperSize(PaperSize size) { m_paperSize = size; }
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    const QMarginsF& margins() const { return m_margins; }
    void setMargins(const QMarginsF& marginsMm) { m_margins = marginsMm; }
    void setMargins(qreal allSidesMm) { m_margins = QMarginsF(allSidesMm, allSidesMm, allSidesMm, allSidesMm); }

    QSizeF pageSizeMm() const;      // as oriented
    QRectF printableRectMm() const; // the page less its margins
    qreal bandWidthMm() const { return printableRectMm().width(); }

    QPageSize qPageSize() const;
    QPageLayout pageLayout() const;

private:
    PaperSize m_paperSize = PaperSize::A4;
    Orientation m_orientation = Orientation::Portrait;
    QMarginsF m_margins{10, 10, 10, 10};
};

} // namespace report
