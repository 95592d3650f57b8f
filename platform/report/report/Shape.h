#pragma once

#include "report/ReportItem.h"

#include <QColor>

namespace report {

enum class ShapeKind { Rectangle, RoundedRectangle, Ellipse };

// A frame or a shaded area: outline (none when the pen width is 0) and fill
// (none when the fill colour is invalid).
class Shape : public ReportItem {
public:
    explicit Shape(const QRectF& geometryMm, ShapeKind kind = ShapeKind::Rectangle);

    ShapeKind kind() const { return m_kind; }
    void setKind(ShapeKind kind) { m_kind = kind; }
    qreal penWidth() const { return m_penWidthMm; }
    void setPenWidth(qreal mm) { m_penWidthMm = mm; }
    const QColor& penColor() const { return m_penColor; }
    void setPenColor(const QColor& color) { m_penColor = color; }
    const QColor& fillColor() const { return m_fillColor; }
    void setFillColor(const QColor& color) { m_fillColor = color; }

    std::unique_ptr<ReportItem> clone() const override;
    void paint(PaintContext& context) const override;

private:
    ShapeKind m_kind;
    qreal m_penWidthMm = 0.25;
    QColor m_penColor = Qt::black;
    QColor m_fillColor;
};

} // namespace report
