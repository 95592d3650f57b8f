/*
 * Derives pixels per millimetre from the device's logical DPI, separately for each axis; at 254
 * dpi, for example, 1 mm becomes 10 pixels.
 */
#include "report/DeviceMetrics.h"

#include <QPaintDevice>

namespace report {

namespace {
constexpr qreal kMmPerInch = 25.4;
}

DeviceMetrics::DeviceMetrics(const QPaintDevice* device)
    : m_device(device)
    , m_dotsPerMmX(device->logicalDpiX() / kMmPerInch)
    , m_dotsPerMmY(device->logicalDpiY() / kMmPerInch)
{
}

QRectF DeviceMetrics::toPixels(const QRectF& mm) const
{
    return QRectF(toPixelsX(mm.left()), toPixelsY(mm.top()), toPixelsX(mm.width()), toPixelsY(mm.height()));
}

} // namespace report
