#pragma once

#include "db/DataLink.h"

#include <functional>

namespace db {
class DataSource;
}

namespace framework {

// Runs a step whenever the rows behind a data source change wholesale: the
// query opens or closes, a row is deleted or a cancel puts rows back or takes
// them away (cancel, cancelUpdates), which no after-event of the query reports.
// The step runs guarded: a failure goes to the application's exception handler.
class DataSetWatch : public db::DataLink {
public:
    DataSetWatch(db::DataSource& source, std::function<void()> step);
    ~DataSetWatch() override;
    DataSetWatch(const DataSetWatch&) = delete;
    DataSetWatch& operator=(const DataSetWatch&) = delete;

    void activeChanged() override { run(); }
    void dataSetChanged() override { run(); }
    void dataSourceDestroyed(db::DataSource* source) override;

private:
    void run();

    db::DataSource* m_source;
    std::function<void()> m_step;
};

} // namespace framework
