#pragma once

#include "framework/TF_Relatorio_Default5.h"

namespace grid {
class TableView;
}

// Any grid of the screen as a printed listing: one heading and one field per
// visible column, in grid order, with the grid's titles, widths and alignment,
// over the grid's own dataset in its current order and filter.
//
// Width: columns are placed as wide as on the screen. The first that does not
// fit turns the page to landscape (once). When the columns do not fit even in
// landscape, all of them and the font are scaled down together, to no less
// than 5 points; only a column that still does not fit is left out, so a wide
// grid stays readable and whole wherever it can.
class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    static constexpr qreal kFontPoints = 8.5;
    static constexpr qreal kMinFontPoints = 5;

    TF_Listagem5();

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;

    // Binds the report to the view's dataset and builds the headings and fields.
    // A view without a dataset leaves the report with header and footer only.
    void CriaRelatorio(grid::TableView* Grid);
    // The columns placed, by field name, in print order.
    QStringList printedFields() const { return m_printedFields; }
    qreal fontPoints() const { return m_fontPoints; }

private:
    void turnToLandscape();
    void addColumn(const QString& title, const QString& fieldName, qreal widthMm, Qt::Alignment alignment);

    bool m_landscape = false;
    qreal m_fontPoints = kFontPoints;
    qreal m_scale = 1;
    QStringList m_printedFields;
};
