#pragma once

#include <QWidget>

namespace grid {

class TableView;

// The strip under the rows showing each column's footer summary, aligned with
// the column and scrolled with it.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(TableView& view);

    int preferredHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TableView& m_view;
};

} // namespace grid
