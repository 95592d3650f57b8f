#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>

class QPaintDevice;

namespace report {

// Converts millimetres to the pixels of one paint device and measures text on it.
class DeviceMetrics {
public:
    explicit DeviceMetrics(const QPaintDevice* device);

    const QPaintDevice* device() const { return m_device; }
    qreal toPixelsX(qreal mm) const { return mm * m_dotsPerMmX; }
    qreal toPixelsY(qreal mm) const { return mm * m_dotsPerMmY; }
    qreal toMmX(qreal pixels) const { return pixels / m_dotsPerMmX; }
    qreal toMmY(qreal pixels) const { return pixels / m_dotsPerMmY; }
    QRectF toPixels(const QRectF& mm) const;
    QFontMetricsF fontMetrics(const QFont& font) const { return QFontMetricsF(font, m_device); }

private:
    const QPaintDevice* m_device;
    qreal m_dotsPerMmX;
    qreal m_dotsPerMmY;
};

} // namespace report
