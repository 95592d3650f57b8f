/*
 * Draws the column titles with their sort marks and, when the view has bands, a row of band
 * captions above them in the same widget. rowHeight() and bandRowHeight() define the split that
 * sizing, painting and mouse handling all use. QHeaderView paints the sections first, through
 * paintSection(), and paintBands() then fills the strip left above them. Mouse presses in that
 * strip are kept from QHeaderView, so clicks and resizes start only on the titles.
 */
#include "grid/GridHeader.h"

#include <QStyle>

#include "grid/Band.h"
#include "grid/Column.h"
#include "grid/TableView.h"

#include <QMouseEvent>
#include <QPainter>

namespace grid {

namespace {
constexpr int TextMargin = 3;
constexpr int SortMarkSize = 7;
}

GridHeader::GridHeader(TableView& view)
    : QHeaderView(Qt::Horizontal, &view)
    , m_view(view)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

int GridHeader::rowHeight() const
{
    return fontMetrics().height() + 8;
}

int GridHeader::bandRowHeight() const
{
    // Zero without bands lets the other methods add or compare this height with no case of their
    // own for plain views.
    return m_view.bandCount() > 0 ? rowHeight() : 0;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // With a font 16 pixels high this is 24 for titles alone and 48 with bands.
    size.setHeight(rowHeight() + bandRowHeight());
    return size;
}

int GridHeader::titleWidth(const QString& caption) const
{
    // The margins stand left of the text, between text and sort mark, and right of the mark. A
    // caption of 100 pixels asks for 116, and paintSection() leaves it exactly 100 when the column
    // is sorted, so sorting does not elide a title sized this way.
    return fontMetrics().horizontalAdvance(caption) + 3 * TextMargin + SortMarkSize;
}

// Sized as paintSection draws, not as the style would draw a plain header.
QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= m_view.columnCount())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    return {titleWidth(m_view.column(logicalIndex).caption()), rowHeight() + bandRowHeight()};
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (logicalIndex < 0 || logicalIndex >= m_view.columnCount())
        return;
    const StyleSheet& sheet = m_view.gridStyleSheet();
    const Column& column = m_view.column(logicalIndex);
    // Only the part below the band strip is painted here; the strip is filled after all sections
    // are done.
    const QRect cell = rect.adjusted(0, bandRowHeight(), 0, 0);
    painter->save();
    painter->fillRect(cell, sheet.header);
    painter->setPen(sheet.gridLine.darker(130));
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    painter->setPen(sheet.headerText);
    QRect textRect = cell.adjusted(TextMargin, 0, -TextMargin, 0);
    if (column.sortOrder() != SortOrder::None)
        textRect.adjust(0, 0, -(SortMarkSize + TextMargin), 0);
    if (!column.caption().isEmpty())
        CellTextCache::draw(painter, textRect, QStyle::visualAlignment(layoutDirection(), column.headerAlignment()),
                            m_titles.line(column.caption(), painter->font(), textRect.width()));
    paintSortMark(painter, cell, logicalIndex);
    painter->restore();
}

void GridHeader::paintSortMark(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const SortOrder order = m_view.column(logicalIndex).sortOrder();
    if (order == SortOrder::None)
        return;
    // In a cell covering pixels 0 to 99 the mark starts at 89 and ends at 96, a margin short of
    // the edge. Half its size is 3, so it reaches 3 pixels above and below the centre; ascending
    // puts the tip on top.
    const int x = rect.right() - TextMargin - SortMarkSize;
    const int y = rect.center().y();
    const int half = SortMarkSize / 2;
    QPolygon mark;
    if (order == SortOrder::Ascending)
        mark << QPoint(x, y + half) << QPoint(x + SortMarkSize, y + half) << QPoint(x + half, y - half);
    else
        mark << QPoint(x, y - half) << QPoint(x + SortMarkSize, y - half) << QPoint(x + half, y + half);
    painter->setBrush(m_view.gridStyleSheet().headerText);
    painter->drawPolygon(mark);
}

void GridHeader::paintEvent(QPaintEvent* event)
{
    // The sections must come first, because the bands are drawn over the strip above them. The
    // painter below is opened only after the base class has finished with its own.
    QHeaderView::paintEvent(event);
    if (m_view.bandCount() == 0)
        return;
    QPainter painter(viewport());
    paintBands(painter);
}

void GridHeader::paintBands(QPainter& painter) const
{
    const StyleSheet& sheet = m_view.gridStyleSheet();
    painter.fillRect(QRect(0, 0, viewport()->width(), bandRowHeight()), sheet.bandHeader);
    QFont font = painter.font();
    if (!sheet.bandHeaderFontFamily.isEmpty())
        font.setFamily(sheet.bandHeaderFontFamily);
    painter.setFont(font);
    for (int b = 0; b < m_view.bandCount(); ++b) {
        const QRect rect = bandRect(b);
        // Empty for a hidden band and for one with no visible column, which leaves the plain strip
        // colour there.
        if (rect.isEmpty())
            continue;
        painter.setPen(sheet.gridLine.darker(130));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.setPen(sheet.headerText);
        const QRect textRect = rect.adjusted(TextMargin, 0, -TextMargin, 0);
        const QString text = QFontMetrics(font).elidedText(m_view.bandAt(b)->caption(), Qt::ElideRight, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

QRect GridHeader::bandRect(int band) const
{
    const Band* b = m_view.bandAt(band);
    if (!b || !b->isVisible())
        return {};
    // Reversed extremes let the first matching column set both edges; if none matches, left stays
    // above right and the result is empty. Columns at 0 to 64 and 64 to 164 give a band 164 wide.
    // Only the outer edges count, so columns of another band standing between them would be
    // covered too, which is why a band's columns must be adjacent.
    int left = INT_MAX;
    int right = INT_MIN;
    for (int i = 0; i < m_view.columnCount(); ++i) {
        if (m_view.column(i).bandIndex() != band || isSectionHidden(i))
            continue;
        const int x = sectionViewportPosition(i);
        left = std::min(left, x);
        right = std::max(right, x + sectionSize(i));
    }
    if (left >= right)
        return {};
    return QRect(left, 0, right - left, bandRowHeight());
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    // Kept until the release, which may happen over a title: the place of the press decides, so
    // QHeaderView does not get a release whose press it never saw.
    m_pressInBandRow = event->position().y() < bandRowHeight();
    if (!m_pressInBandRow)
        QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressInBandRow)
        QHeaderView::mouseReleaseEvent(event);
    m_pressInBandRow = false;
}

} // namespace grid
