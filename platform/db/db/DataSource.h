#pragma once

#include "db/DataSetState.h"

#include <vector>

namespace db {

class DataLink;
class Field;
class Query;

// Connects consumers (DataLinks) to a query. The query tells its data sources of
// every change; the data source passes it on to its links while it is enabled and
// the query's controls are not disabled.
class DataSource {
public:
    explicit DataSource(Query* dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource&) = delete;
    DataSource& operator=(const DataSource&) = delete;

    Query* dataSet() const { return m_dataSet; }
    void setDataSet(Query* dataSet);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    DataSetState state() const;

    void addLink(DataLink* link);
    void removeLink(DataLink* link);

    // Called by the query.
    void notifyActiveChanged();
    void notifyDataSetChanged();
    void notifyScrolled();
    void notifyRecordChanged(Field* field);
    void notifyStateChanged();
    void notifyUpdateRecord();
    void notifyControlsDisabledChanged();
    void dataSetDestroyed();

private:
    template <typename F> void forEachLink(F f);
    Query* m_dataSet = nullptr;
    bool m_enabled = true;
    std::vector<DataLink*> m_links;
};

} // namespace db
