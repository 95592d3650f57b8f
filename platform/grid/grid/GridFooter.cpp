/*
 * Paints a framed summary under each visible column that has a footer kind. Positions and widths
 * are read from the horizontal header at every paint, so the cells match its scrolling, resizing
 * and hiding without state of their own.
 */
#include "grid/GridFooter.h"

#include "grid/Column.h"
#include "grid/TableView.h"

#include <QHeaderView>
#include <QPainter>

namespace grid {

namespace {
constexpr int TextMargin = 3;
}

GridFooter::GridFooter(TableView& view)
    : QWidget(&view)
    , m_view(view)
{
}

int GridFooter::preferredHeight() const
{
    return fontMetrics().height() + 8;
}

void GridFooter::paintEvent(QPaintEvent* /*event*/)
{
    const StyleSheet& sheet = m_view.gridStyleSheet();
    const QHeaderView& header = *m_view.horizontalHeader();
    QPainter painter(this);
    painter.fillRect(rect(), sheet.footer);
    for (int i = 0; i < m_view.columnCount(); ++i) {
        const Column& column = m_view.column(i);
        if (column.footerKind() == SummaryKind::None || header.isSectionHidden(i))
            continue;
        // The viewport position already includes the scroll offset. A strip 24 pixels high gives a
        // cell 20 high, starting at 2.
        const QRect cell(header.sectionViewportPosition(i), 2, header.sectionSize(i), height() - 4);
        painter.setPen(sheet.gridLine.darker(130));
        // A one-pixel outline reaches one pixel past its rectangle: a 64-pixel section is framed
        // from pixel 1 to 62, which keeps neighbouring frames apart.
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        painter.setPen(sheet.contentText);
        const QRect textRect = cell.adjusted(TextMargin, 0, -TextMargin, 0);
        painter.drawText(textRect, int(column.effectiveAlignment() | Qt::AlignVCenter) | Qt::TextSingleLine,
                         m_view.footerText(column));
    }
}

} // namespace grid
