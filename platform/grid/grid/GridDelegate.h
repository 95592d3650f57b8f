#pragma once

#include "grid/CellTextCache.h"

#include <QStyledItemDelegate>

namespace grid {

class TableView;

// Paints each cell with the colours the view's style sheet and custom-draw
// handler chose, check-box columns as a centred check box, and toggles a check
// box on a click or the space bar when its column may be edited.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(TableView& view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The rows were read anew: the lines laid out for the last ones are let go
    // rather than kept for as long as the view lives.
    void forgetLines() { m_texts.clear(); }
    // The in-place editor of an editable column holds no more than its field's width.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    void paintCheck(QPainter* painter, const QStyleOptionViewItem& option, bool checked) const;

    TableView& m_view;
    // Painting is const to Qt; the lines laid out are only a cache.
    mutable CellTextCache m_texts;
};

} // namespace grid
