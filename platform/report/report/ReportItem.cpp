/*
 * Default behaviour for report items: no content to take, and an overlap test for the parts of a
 * cut band.
 */
#include "report/ReportItem.h"

namespace report {

ReportItem::ReportItem(const QRectF& geometryMm)
    : m_geometry(geometryMm)
{
}

ReportItem::~ReportItem() = default;

void ReportItem::prepare(const RecordContext&, const DeviceMetrics&)
{
}

bool ReportItem::printsWithin(qreal topMm, qreal bottomMm) const
{
    return m_geometry.top() < bottomMm && m_geometry.bottom() >= topMm;
}

} // namespace report
