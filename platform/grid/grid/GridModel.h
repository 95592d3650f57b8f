#pragma once

#include "db/DataLink.h"

#include <QAbstractTableModel>
#include <vector>

namespace db {
class DataSource;
class Field;
class Query;
}

namespace grid {

class Column;
class TableView;

// The rows of a data source's query as an item model. Rows are read lazily: the
// model holds only the rows the query has fetched so far and asks for more as
// the view scrolls towards the end. Cells are read by row number, so painting
// never moves the current record and never raises dataset events.
class GridModel : public QAbstractTableModel, private db::DataLink {
    Q_OBJECT
public:
    // Rows read at a time: more than the tallest screen shows (a 4K screen holds
    // about a hundred grid rows), so a first screen is read at once, and no more
    // than that before the first lines are painted.
    static constexpr int FetchBatch = 128;

    explicit GridModel(TableView& view);
    ~GridModel() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    db::Query* query() const;         // nullptr without a data source or dataset
    db::Query* activeQuery() const;   // nullptr unless the query is open

    db::Field* fieldOf(int column) const;  // nullptr when the column is unbound
    QVariant valueAt(int recNo, int column) const;  // null when unbound or unreadable
    QString textAt(int recNo, int column) const;

    // Toggles a check-box column of a row, moving the record there first.
    bool toggleCheck(int recNo, int column);
    bool canToggle(int column) const;
    // Writes typed text to an editable column of a row, moving the record there first.
    bool setText(int recNo, int column, const QString& text);
    bool canEdit(int column) const;

    // The view's columns were added, removed or re-bound.
    void columnsReset();
    void columnChanged(int column);
    // Shows the rows the query has fetched by other means (last(), locate ...).
    void syncRowCount();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    void recordMoved();     // the current record moved, or the rows were replaced
    void contentChanged();  // some value changed: footer summaries are stale

private:
    void activeChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled() override;
    void recordChanged(db::Field* field) override;
    void stateChanged() override;
    void controlsDisabledChanged() override;
    void dataSourceDestroyed(db::DataSource* source) override;

    void reset();
    void resolveFields();
    void emitRowChanged(int recNo);
    QVariant cellData(const Column& column, int recNo, int col, int role) const;

    TableView& m_view;
    db::DataSource* m_source = nullptr;
    int m_rows = 0;
    std::vector<int> m_fieldIndexes;
};

} // namespace grid
