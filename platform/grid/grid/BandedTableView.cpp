/*
 * Keeps the bands of a view and hands them out by index; a column is tied to its band only by that
 * number.
 */
#include "grid/BandedTableView.h"

#include "grid/Band.h"
#include "grid/Column.h"

namespace grid {

BandedTableView::BandedTableView(QWidget* parent, const QString& name)
    : TableView(parent, name)
{
    setGridStyleSheet(StyleSheet::builtIn(QStringLiteral("Default2")));
}

BandedTableView::~BandedTableView() = default;

Band& BandedTableView::addBand(const QString& caption)
{
    // Each band is allocated on its own, so references returned earlier stay valid when the vector
    // grows.
    m_bands.push_back(std::make_unique<Band>(*this, caption));
    bandsChanged();
    return *m_bands.back();
}

const Band* BandedTableView::bandAt(int index) const
{
    return index >= 0 && index < bandCount() ? m_bands[index].get() : nullptr;
}

Column& BandedTableView::addBandColumn(int bandIndex, const QString& fieldName, const QString& caption, int width)
{
    Column& c = addColumn(fieldName, caption, width);
    c.setBandIndex(bandIndex);
    return c;
}

} // namespace grid
