/*
 * Supplies its stored text unchanged when painted, ignoring the page context, and clones by plain
 * copy.
 */
#include "report/Label.h"

namespace report {

Label::Label(const QString& text, const QRectF& geometryMm)
    : TextItem(geometryMm)
    , m_text(text)
{
}

std::unique_ptr<ReportItem> Label::clone() const
{
    return std::make_unique<Label>(*this);
}

QString Label::textToPaint(const PaintContext&) const
{
    return m_text;
}

} // namespace report
