#pragma once

#include "grid/CustomDrawCellEvent.h"
#include "grid/StyleSheet.h"

#include <QTableView>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class DataSource;
class Query;
}

namespace grid {

class Band;
class Column;
enum class SortOrder;
class GridDelegate;
class GridFooter;
class GridHeader;
class GridModel;

// A read-only table view over a data source: one row per record of the query,
// one column per Column. The focused row follows the query's current record and
// moving the focused row moves the record. Rows are fetched as the view scrolls,
// so a large query opens at the speed of its first screen.
//
// Handlers (title click, double clicks, custom drawing) run guarded: a failure
// goes to the application's exception handler and never leaves the Qt event.
class TableView : public QTableView {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TcxGridDBTableView")
public:
    explicit TableView(QWidget* parent = nullptr, const QString& name = {});
    ~TableView() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const;
    db::Query* query() const;  // the data source's dataset, open or not

    // --- columns ---
    Column& addColumn(const QString& fieldName, const QString& caption = {}, int width = 64);
    void clearColumns();
    int columnCount() const { return int(m_columns.size()); }
    Column& column(int index) const { return *m_columns.at(index); }
    Column* findColumn(const QString& name) const;  // by component name
    Column* columnByFieldName(const QString& fieldName) const;  // without regard to case

    // A view without columns of its own shows every field of the query, as a data
    // grid without persistent columns does: the columns are made again when the
    // query opens with other fields.
    bool defaultColumns() const { return m_defaultColumns; }
    void setDefaultColumns(bool on) { m_defaultColumns = on; }

    // --- bands (banded views) ---
    virtual int bandCount() const { return 0; }
    virtual const Band* bandAt(int /*index*/) const { return nullptr; }

    // --- focus ---
    Column* focusedColumn() const;
    void setFocusedColumn(const Column& column);
    int focusedRecNo() const;  // 1-based; 0 when there is no row
    // Enter: the next visible column to the right, wrapping from the last to the first.
    void moveToNextColumn();

    // --- options ---
    bool isReadOnly() const { return m_readOnly; }  // no toggling of check boxes either
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    const StyleSheet& gridStyleSheet() const { return m_styleSheet; }
    void setGridStyleSheet(const StyleSheet& sheet);
    bool isFooterVisible() const { return m_footerVisible; }
    void setFooterVisible(bool visible);
    // Columns share the view's width instead of keeping their own widths.
    bool columnAutoWidth() const { return m_columnAutoWidth; }
    void setColumnAutoWidth(bool on);
    void applyBestFit();  // every column as wide as its content (rows on screen)

    // --- painting, for the delegate and for tests ---
    // The colours and weight a cell is painted with: the style sheet's, then what
    // the custom-draw handler changed.
    CustomDrawCellEvent cellAppearance(int recNo, const Column& column) const;
    // The footer summary under a column as shown ("" when the column has none).
    QString footerText(const Column& column) const;

    bool isDoubleClicking() const { return m_doubleClicking; }

    GridModel& gridModel() const { return *m_model; }
    GridHeader& gridHeader() const { return *m_header; }

    // A click on a column title: the column becomes the focused one and the
    // handler runs (it sees the sort order the column had). The titles then show
    // the order the handler says it applied (showSortOrder); from a handler that
    // says nothing, the column's order turns ascending, or descending when it was
    // ascending. A handler that fails leaves the marks as they were.
    void clickTitle(Column& column);
    // The rows are now in this order of this field: its title shows the mark and
    // every other title none (a field without a column clears them all).
    void showSortOrder(const QString& fieldName, SortOrder order);

    std::function<void(CustomDrawCellEvent&)> onCustomDrawCell;
    std::function<void(Column&)> onTitleClick;
    std::function<void(Column&)> onCellDblClick;
    std::function<void()> onDblClick;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void updateGeometries() override;

    void bandsChanged();

private:
    friend class Column;
    friend class Band;

    friend class GridModel;
    void makeDefaultColumns(const db::Query& query);
    void columnChanged(Column& column);
    void applyColumnLayout(const Column& column);
    void followRecord();
    void moveRecordTo(int recNo);
    void invalidateFooter();
    void computeFooter() const;
    void reportLater(std::exception_ptr failure) const;
    int firstVisibleColumn() const;
    void onSectionResized(int logicalIndex, int oldSize, int newSize);

    std::vector<std::unique_ptr<Column>> m_columns;
    GridModel* m_model;
    GridHeader* m_header;
    GridDelegate* m_delegate;
    GridFooter* m_footer;
    StyleSheet m_styleSheet;
    bool m_readOnly = false;
    bool m_footerVisible = false;
    bool m_columnAutoWidth = false;
    bool m_defaultColumns = false;
    bool m_followingRecord = false;
    bool m_applyingLayout = false;
    bool m_doubleClicking = false;
    bool m_sortOrderShown = false;
    mutable bool m_footerValid = false;
    mutable std::vector<QString> m_footerTexts;
    mutable bool m_failureReported = false;
};

} // namespace grid
