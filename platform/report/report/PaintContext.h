#pragma once

#include "report/DeviceMetrics.h"

#include <QDateTime>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace report {

// What an item needs while it is painted: the painter, the device's scale, where
// its band sits on the page (millimetres) and the facts of the page being painted.
struct PaintContext {
    QPainter& painter;
    DeviceMetrics metrics;
    QPointF bandOriginMm;
    int pageNumber = 1;
    int pageCount = 1;
    QDateTime printDateTime;
    // The part of the band on this page (millimetres from the band's top): all of
    // it, unless the band is cut between pages.
    qreal visibleTopMm = 0;
    qreal visibleBottomMm = 0;

    // An item's rectangle (millimetres, relative to its band) in device pixels.
    QRectF deviceRect(const QRectF& itemMm) const { return metrics.toPixels(itemMm.translated(bandOriginMm)); }
};

} // namespace report
