#pragma once

#include "grid/CellTextCache.h"

#include <QHeaderView>

namespace grid {

class TableView;

// Column titles in the style sheet's header colours, with the sort order of each
// column; a banded view adds a row of band captions above them, each spanning the
// visible columns of its band. A click on the band row does not count as a title
// click.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(TableView& view);

    int bandRowHeight() const;
    QSize sizeHint() const override;
    // The width a title needs in this header, room for the sort mark included.
    int titleWidth(const QString& caption) const;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int rowHeight() const;
    void paintBands(QPainter& painter) const;
    QRect bandRect(int band) const;
    void paintSortMark(QPainter* painter, const QRect& rect, int logicalIndex) const;

    TableView& m_view;
    mutable CellTextCache m_titles;  // painting is const to Qt; the titles laid out are only a cache
    bool m_pressInBandRow = false;
};

} // namespace grid
