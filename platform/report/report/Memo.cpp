/*
 * Wraps the text to the box width in prepare() and keeps the lines; breakOffsets() and paint()
 * both work from that list, so prepare() has to run first. Page cuts and painted lines therefore
 * agree.
 */
#include "report/Memo.h"

#include "report/PaintContext.h"
#include "report/RecordContext.h"

#include <QPainter>

namespace report {

Memo::Memo(const QRectF& geometryMm)
    : TextItem(geometryMm)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::unique_ptr<ReportItem> Memo::clone() const
{
    return std::make_unique<Memo>(*this);
}

void Memo::prepare(const RecordContext& record, const DeviceMetrics& metrics)
{
    const QString content = m_fieldName.isEmpty() ? m_text : record.displayText(m_fieldName);
    m_lines = WrappedText::wrap(content, printFont(), geometry().width(), metrics);
    // The height grows but never shrinks: in a 10 mm box, 14 mm of text gives 14 and 6 mm of text
    // leaves 10.
    if (m_stretch)
        setHeight(qMax(geometry().height(), WrappedText::height(m_lines)));
}

QList<qreal> Memo::breakOffsets() const
{
    // Offsets are the bottom edges of the lines, measured from the memo's own top.
    QList<qreal> offsets;
    for (const auto& line : m_lines)
        offsets.append(line.topMm + line.heightMm);
    return offsets;
}

bool Memo::printsWithin(qreal topMm, qreal bottomMm) const
{
    return ReportItem::printsWithin(topMm, bottomMm);
}

QString Memo::textToPaint(const PaintContext&) const
{
    return m_text;
}

void Memo::paint(PaintContext& context) const
{
    paintBackground(context);
    QPainter& painter = context.painter;
    painter.save();
    painter.setClipRect(context.deviceRect(geometry()), Qt::IntersectClip);
    painter.setFont(printFont());
    painter.setPen(color());
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine;
    // Each line prints on the page that shows all of it (bands are cut between lines).
    constexpr qreal toleranceMm = 0.01;
    for (const auto& line : m_lines) {
        const QRectF lineMm(geometry().left(), geometry().top() + line.topMm, geometry().width(), line.heightMm);
        // With 0 to 100 mm visible, a line from 98 to 103 is skipped; a slice starting at 98
        // prints it. The tolerance absorbs rounding at the cut.
        if (lineMm.top() < context.visibleTopMm - toleranceMm || lineMm.bottom() > context.visibleBottomMm + toleranceMm)
            continue;
        painter.drawText(context.deviceRect(lineMm), flags, line.text);
    }
    painter.restore();
}

} // namespace report
