#pragma once

#include "report/ReportItem.h"

#include <QColor>

namespace report {

// A straight line from the top-left to the bottom-right corner of its box:
// a box of height 0 gives a horizontal rule, of width 0 a vertical one.
class Line : public ReportItem {
public:
    explicit Line(const QRectF& geometryMm);

    qreal penWidth() const { return m_penWidthMm; }
    void setPenWidth(qreal mm) { m_penWidthMm = mm; }
    const QColor& color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    std::unique_ptr<ReportItem> clone() const override;
    void paint(PaintContext& context) const override;

private:
    qreal m_penWidthMm = 0.25;
    QColor m_color = Qt::black;
};

} // namespace report
