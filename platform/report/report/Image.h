#pragma once

#include "report/ReportItem.h"

#include <QImage>

namespace report {

// A picture scaled to its box: stretched to fill it, or (keepAspectRatio)
// as large as fits, centred. A null image prints nothing.
class Image : public ReportItem {
public:
    explicit Image(const QRectF& geometryMm);

    const QImage& image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    bool keepsAspectRatio() const { return m_keepAspectRatio; }
    void setKeepAspectRatio(bool on) { m_keepAspectRatio = on; }

    std::unique_ptr<ReportItem> clone() const override;
    void paint(PaintContext& context) const override;

private:
    QRectF targetRect(const QRectF& box) const;

    QImage m_image;
    bool m_keepAspectRatio = false;
};

} // namespace report
