/*
 * Paints the error window's background and icon with QPainter. background() fills white, then lays
 * the band, the lettering, the rule and the frame in that order, since later strokes cover earlier
 * ones. The helpers share the band width and the picture's size, which keeps the lettering on the
 * band.
 */
#include "shared/ErrorArtwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace errorArtwork {

namespace {

const QColor kNavy(0, 0, 128);
constexpr int kBandWidth = 142;

void paintBand(QPainter& painter, const QSize& size)
{
    QLinearGradient shade(0, 0, kBandWidth, size.height());
    shade.setColorAt(0, QColor(0, 24, 88));
    shade.setColorAt(1, QColor(32, 84, 160));
    QPainterPath band;
    band.moveTo(0, 0);
    band.lineTo(kBandWidth, 0);
    // The edge starts at x 142, is pulled towards 112 and then 152, and ends at 126, giving a
    // shallow S.
    band.cubicTo(kBandWidth - 30, size.height() / 3.0, kBandWidth + 10, size.height() * 2 / 3.0, kBandWidth - 16,
                 size.height());
    band.lineTo(0, size.height());
    band.closeSubpath();
    painter.fillPath(band, shade);
}

void paintBrand(QPainter& painter, const QSize& size)
{
    QFont brand(QStringLiteral("DejaVu Sans"));
    brand.setPixelSize(26);
    brand.setBold(true);
    brand.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    painter.setFont(brand);
    painter.setPen(QColor(255, 255, 255, 230));
    // Name and caption are both centred on x 64 (boxes 0 to 128 and 4 to 124).
    painter.drawText(QRect(0, size.height() / 2 - 30, kBandWidth - 14, 34), Qt::AlignCenter, QStringLiteral("TALVO"));
    QFont caption = brand;
    caption.setPixelSize(9);
    caption.setBold(false);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    painter.setFont(caption);
    painter.setPen(QColor(200, 214, 240));
    painter.drawText(QRect(4, size.height() / 2 + 4, kBandWidth - 22, 16), Qt::AlignCenter,
                     QStringLiteral("Sistemas Corporativos"));
}

} // namespace

QPixmap background()
{
    const QSize size(479, 209);
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBand(painter, size);
    paintBrand(painter, size);
    // A rule over the button row and a thin frame: the window has no border of its own.
    painter.setPen(QColor(208, 214, 228));
    painter.drawLine(159, 164, 464, 164);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kNavy);
    // Without antialiasing the thin pen falls on whole pixels. The bottom edge is row 207, not the
    // picture's last row 208, because TF_Erro is only 208 high and would cut that row off.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 2);
    return pixmap;
}

QPixmap icon()
{
    QPixmap pixmap(48, 49);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 2, 44, 44);
    // The light part sits 8 pixels up and left of the centre, at (16, 16), so the disc looks
    // round.
    QRadialGradient shade(disc.center() - QPointF(8, 8), 30);
    shade.setColorAt(0, QColor(250, 120, 90));
    shade.setColorAt(1, QColor(178, 24, 24));
    painter.setPen(QPen(QColor(120, 10, 10), 1.5));
    painter.setBrush(shade);
    painter.drawEllipse(disc);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(21, 10, 6, 20), 3, 3);
    painter.drawEllipse(QRectF(20.5, 33, 7, 7));
    return pixmap;
}

} // namespace errorArtwork
