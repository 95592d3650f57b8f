/*
 * Draws a box, ticked when checked. For a mark bound to a field, prepare settles the state from
 * the current record and paint only reads it, so prepare has to run first.
 */
#include "report/CheckMark.h"

#include "report/PaintContext.h"
#include "report/RecordContext.h"

#include <QPainter>

namespace report {

namespace {
constexpr qreal kPenWidthMm = 0.25;
}

CheckMark::CheckMark(const QRectF& geometryMm)
    : ReportItem(geometryMm)
{
}

void CheckMark::setDataField(const QString& fieldName, const QVariant& checkedValue)
{
    m_fieldName = fieldName;
    m_checkedValue = checkedValue;
}

std::unique_ptr<ReportItem> CheckMark::clone() const
{
    return std::make_unique<CheckMark>(*this);
}

bool CheckMark::sameValue(const QVariant& a, const QVariant& b)
{
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Null equals only null; without this test a null could convert to 0 or to empty text and
    // match a real value.
    if (aNull || bNull)
        return aNull && bNull;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Numbers compare by value, so 1 matches the text "1.0"; otherwise the texts must be
    // identical, case included.
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

void CheckMark::prepare(const RecordContext& record, const DeviceMetrics&)
{
    // Without a field the state stays as it was; with a field but no row the mark is unchecked.
    if (!m_fieldName.isEmpty())
        m_checked = record.hasRow() && sameValue(record.value(m_fieldName), m_checkedValue);
}

void CheckMark::paint(PaintContext& context) const
{
    const QRectF box = context.deviceRect(geometry());
    QPainter& painter = context.painter;
    painter.save();
    painter.setPen(QPen(m_color, context.metrics.toPixelsY(kPenWidthMm)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    if (m_checked) {
        const qreal w = box.width();
        const qreal h = box.height();
        // Fractions of the box, with y growing downwards: a 10 by 10 box gives (2, 5.5), (4.2,
        // 7.8), (8.2, 2.2).
        const QPointF tick[] = {box.topLeft() + QPointF(0.2 * w, 0.55 * h), box.topLeft() + QPointF(0.42 * w, 0.78 * h),
                                box.topLeft() + QPointF(0.82 * w, 0.22 * h)};
        painter.setPen(QPen(m_color, context.metrics.toPixelsY(2 * kPenWidthMm)));
        painter.drawPolyline(tick, 3);
    }
    painter.restore();
}

} // namespace report
