/*
 * Draws the diagonal of its box, which is flat or upright when one side is zero.
 */
#include "report/Line.h"

#include "report/PaintContext.h"

#include <QPainter>

namespace report {

Line::Line(const QRectF& geometryMm)
    : ReportItem(geometryMm)
{
}

std::unique_ptr<ReportItem> Line::clone() const
{
    return std::make_unique<Line>(*this);
}

void Line::paint(PaintContext& context) const
{
    const QRectF box = context.deviceRect(geometry());
    QPainter& painter = context.painter;
    painter.save();
    // The pen is scaled by the vertical resolution whatever the line's direction.
    painter.setPen(QPen(m_color, context.metrics.toPixelsY(m_penWidthMm)));
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.restore();
}

} // namespace report
