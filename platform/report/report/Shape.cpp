/*
 * Draws an outlined or filled box in device pixels from millimetre geometry. The pen and brush are
 * set inside a save and restore pair, so they do not leak into the items painted next.
 */
#include "report/Shape.h"

#include "report/PaintContext.h"

#include <QPainter>

namespace report {

namespace {
constexpr qreal kCornerRadiusMm = 1.5;
}

Shape::Shape(const QRectF& geometryMm, ShapeKind kind)
    : ReportItem(geometryMm)
    , m_kind(kind)
{
}

std::unique_ptr<ReportItem> Shape::clone() const
{
    return std::make_unique<Shape>(*this);
}

void Shape::paint(PaintContext& context) const
{
    const QRectF box = context.deviceRect(geometry());
    QPainter& painter = context.painter;
    painter.save();
    // Qt draws a pen of width 0 as a one-pixel line, so no outline needs Qt::NoPen.
    if (m_penWidthMm > 0)
        painter.setPen(QPen(m_penColor, context.metrics.toPixelsY(m_penWidthMm)));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(m_fillColor.isValid() ? QBrush(m_fillColor) : QBrush(Qt::NoBrush));
    switch (m_kind) {
    case ShapeKind::Rectangle:
        painter.drawRect(box);
        break;
    case ShapeKind::RoundedRectangle: {
        // One radius, converted on the horizontal scale, serves both directions.
        const qreal r = context.metrics.toPixelsX(kCornerRadiusMm);
        painter.drawRoundedRect(box, r, r);
        break;
    }
    case ShapeKind::Ellipse:
        painter.drawEllipse(box);
        break;
    }
    painter.restore();
}

} // namespace report
