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

} // namespace report
