#pragma once

#include "grid/TableView.h"

namespace grid {

// A table view whose columns are grouped under bands: a row of band captions
// above the column titles, each band spanning its visible columns. Columns of
// one band are added next to each other, in the band's order.
class BandedTableView : public TableView {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TcxGridDBBandedTableView")
public:
    explicit BandedTableView(QWidget* parent = nullptr, const QString& name = {});
    ~BandedTableView() override;

    Band& addBand(const QString& caption);
    Band& band(int index) const { return *m_bands.at(index); }
    int bandCount() const override { return int(m_bands.size()); }
    const Band* bandAt(int index) const override;

    // Adds a column under a band.
    Column& addBandColumn(int bandIndex, const QString& fieldName, const QString& caption = {}, int width = 64);

private:
    std::vector<std::unique_ptr<Band>> m_bands;
};

} // namespace grid
