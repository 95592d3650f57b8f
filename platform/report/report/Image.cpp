/*
 * Draws a picture into its box on the device, with smooth scaling, and puts the painter's state
 * back afterwards.
 */
#include "report/Image.h"

#include "report/PaintContext.h"

#include <QPainter>

namespace report {

Image::Image(const QRectF& geometryMm)
    : ReportItem(geometryMm)
{
}

std::unique_ptr<ReportItem> Image::clone() const
{
    return std::make_unique<Image>(*this);
}

QRectF Image::targetRect(const QRectF& box) const
{
    if (!m_keepAspectRatio)
        return box;
    // A square picture in a box of 100 by 50 pixels becomes 50 by 50; centring it then leaves 25
    // pixels free on either side.
    QSizeF size = QSizeF(m_image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    QRectF target(QPointF(0, 0), size);
    target.moveCenter(box.center());
    return target;
}

void Image::paint(PaintContext& context) const
{
    if (m_image.isNull())
        return;
    const QRectF box = context.deviceRect(geometry());
    context.painter.save();
    context.painter.setRenderHint(QPainter::SmoothPixmapTransform);
    context.painter.drawImage(targetRect(box), m_image);
    context.painter.restore();
}

} // namespace report
