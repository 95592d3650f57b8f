/*
 * Paints one line of text, supplied by the subclass through textToPaint, over an optional
 * background. Geometry comes from ReportItem and is converted to device pixels by the context.
 */
#include "report/TextItem.h"

#include "report/PaintContext.h"

#include <QPainter>

namespace report {

TextItem::TextItem(const QRectF& geometryMm)
    : ReportItem(geometryMm)
{
}

QFont TextItem::defaultFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    return font;
}

QFont TextItem::printFont() const
{
    // Latin text needs no shaping; skipping it leaves every letter a glyph of its own.
    QFont font = m_font;
    // Added to the flags already set, so the font's other strategy choices survive.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void TextItem::setAlignment(Qt::Alignment alignment)
{
    // A purely horizontal alignment keeps the text centred vertically in its box.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    m_alignment = alignment;
}

bool TextItem::printsWithin(qreal topMm, qreal bottomMm) const
{
    // The range is half open: with a cut at 100 mm, a text whose top is at 100 prints only on the
    // second piece.
    return geometry().top() >= topMm && geometry().top() < bottomMm;
}

void TextItem::paintBackground(PaintContext& context) const
{
    if (m_background.isValid() && m_background.alpha() > 0)
        context.painter.fillRect(context.deviceRect(geometry()), m_background);
}

void TextItem::paint(PaintContext& context) const
{
    const QString text = textToPaint(context);
    // Comes before the empty test, so a box without text still shows its background.
    paintBackground(context);
    if (text.isEmpty())
        return;
    QPainter& painter = context.painter;
    const QRectF box = context.deviceRect(geometry());
    painter.save();
    // Intersecting keeps the clip that the painter may already carry for a cut band; replacing it
    // would let text show outside the piece.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setFont(printFont());
    painter.setPen(m_color);
    painter.drawText(box, int(m_alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace report
