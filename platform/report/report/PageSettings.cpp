/*
 * Works out the paper size as oriented, the area inside the margins and the layout given to Qt.
 */
#include "report/PageSettings.h"

namespace report {

QPageSize PageSettings::qPageSize() const
{
    return QPageSize(m_paperSize == PaperSize::Letter ? QPageSize::Letter : QPageSize::A4);
}

QSizeF PageSettings::pageSizeMm() const
{
    const QSizeF portrait = qPageSize().size(QPageSize::Millimeter);
    return m_orientation == Orientation::Landscape ? portrait.transposed() : portrait;
}

QRectF PageSettings::printableRectMm() const
{
    // With the defaults, 210 by 297 mm less 10 mm a side gives 190 by 277, starting at (10, 10).
    return QRectF(QPointF(0, 0), pageSizeMm()).marginsRemoved(m_margins);
}

QPageLayout PageSettings::pageLayout() const
{
    const auto orientation = m_orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return QPageLayout(qPageSize(), orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace report
