/*
 * Turns a screen grid into a printed listing. The constructor adapts the inherited header and
 * footer and takes the column heading and detail bands; CriaRelatorio then collects the visible
 * columns, compares their total width with the page, turns the page or shrinks the columns if
 * needed, and has addColumn place them from left to right. m_scale and m_fontPoints must be final
 * before the first addColumn, which uses both.
 */
#include "framework/TF_Listagem5.h"

#include "grid/Column.h"
#include "grid/TableView.h"
#include "report/Band.h"
#include "report/DataField.h"
#include "report/Image.h"
#include "report/Label.h"
#include "report/Line.h"
#include "report/SystemData.h"

#include <QColor>

namespace {

const qreal kGap = TF_Relatorio_Default5::mm(10);    // between a column and the next
const qreal kFirst = TF_Relatorio_Default5::mm(1);   // left of the first column
const qreal kLandscapeShift = TF_Relatorio_Default5::mm(328);

struct PlannedColumn {
    QString title;
    QString fieldName;
    qreal widthMm;
    Qt::Alignment alignment;
};

// Skips hidden columns and those without a field. An empty caption falls back to the field name,
// and a column without horizontal alignment goes left.
QList<PlannedColumn> visibleColumns(grid::TableView& view)
{
    QList<PlannedColumn> columns;
    for (int i = 0; i < view.columnCount(); ++i) {
        grid::Column& c = view.column(i);
        if (!c.isVisible() || c.fieldName().isEmpty())
            continue;
        const QString title = c.caption().isEmpty() ? c.fieldName() : c.caption();
        const Qt::Alignment horizontal = c.effectiveAlignment() & Qt::AlignHorizontal_Mask;
        columns.append({title, c.fieldName(), TF_Relatorio_Default5::mm(c.width()),
                        (horizontal ? horizontal : Qt::AlignLeft) | Qt::AlignVCenter});
    }
    return columns;
}

// The loop adds a gap after each column and the last one is taken off, so two columns count both
// widths, one gap and the left margin.
qreal totalWidth(const QList<PlannedColumn>& columns)
{
    qreal total = kFirst;
    for (const PlannedColumn& c : columns)
        total += c.widthMm + kGap;
    return total - kGap;
}

} // namespace

TF_Listagem5::TF_Listagem5()
{
    QRBand2->setHeight(mm(66));
    QRImage1->setHeight(mm(61));
    QRLabel1->setGeometry(QRectF(QRLabel1->geometry().x(), mm(40), QRLabel1->geometry().width(), mm(24)));
    QRShape2->setVisible(false);
    ShapeRodape->setVisible(false);
    for (report::ReportItem* item : std::initializer_list<report::ReportItem*>{QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2}) {
        QRectF g = item->geometry();
        g.moveTop(mm(4));
        item->setGeometry(g);
    }
    ColumnHeaderBand1 = &QuickRep().band(report::BandKind::ColumnHeader);
    ColumnHeaderBand1->setHeight(mm(20));
    ColumnHeaderBand1->setBackgroundColor(QColor(192, 192, 192));
    DetailBand1 = &QuickRep().band(report::BandKind::Detail);
    DetailBand1->setHeight(mm(17));
    DetailBand1->setBackgroundColor(Qt::white);
}

void TF_Listagem5::CriaRelatorio(grid::TableView* Grid)
{
    if (!Grid || !Grid->query())
        return;
    QuickRep().setDataSet(Grid->query());
    const QList<PlannedColumn> columns = visibleColumns(*Grid);
    const qreal portrait = QuickRep().page().bandWidthMm();
    const qreal total = totalWidth(columns);
    if (total > portrait)
        turnToLandscape();
    // Read again, because turning the page changes the band width.
    const qreal width = QuickRep().page().bandWidthMm();
    if (total > width) {
        // The floor is 5 / 8.5, about 0.59. A total of 400 on a width of 300 gives 0.75 and a font
        // of 6.375 points; a total of 600 would give 0.5, so the floor applies, the font is 5
        // points and the last columns may not fit.
        m_scale = std::max(width / total, kMinFontPoints / kFontPoints);
        m_fontPoints = kFontPoints * m_scale;
    }
    for (const PlannedColumn& c : columns)
        addColumn(c.title, c.fieldName, c.widthMm * m_scale, c.alignment);
}

// The heading and the field share left edge, width and alignment; a column
// whose right edge passes the band is taken out again.
void TF_Listagem5::addColumn(const QString& title, const QString& fieldName, qreal widthMm, Qt::Alignment alignment)
{
    // Margin and gap shrink with the columns; otherwise the scaled total would pass the band.
    const qreal left = ColumnHeaderBand1->items().empty() ? kFirst * m_scale
                                                          : ColumnHeaderBand1->rightmostEdge() + kGap * m_scale;
    // Nothing has been added at this point, so a narrower column after this one may still take the
    // place.
    if (left + widthMm > QuickRep().page().bandWidthMm())
        return;
    auto& heading = ColumnHeaderBand1->add<report::Label>(title, QRectF(left, 0, widthMm, ColumnHeaderBand1->height()));
    heading.setFontSize(m_fontPoints);
    heading.setBold(true);
    heading.setAlignment(alignment);
    auto& field = DetailBand1->add<report::DataField>(fieldName, QRectF(left, 0, widthMm, DetailBand1->height()));
    field.setFontSize(m_fontPoints);
    field.setAlignment(alignment);
    m_printedFields << fieldName;
}

void TF_Listagem5::turnToLandscape()
{
    // A second turn would shift the footer items and widen the title again.
    if (m_landscape)
        return;
    m_landscape = true;
    QuickRep().page().setOrientation(report::Orientation::Landscape);
    for (report::ReportItem* item : std::initializer_list<report::ReportItem*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2})
        item->setGeometry(item->geometry().translated(kLandscapeShift, 0));
    // The title stays right-aligned to the wider band.
    QRectF title = QRLabel1->geometry();
    title.setWidth(title.width() + kLandscapeShift);
    QRLabel1->setGeometry(title);
}
