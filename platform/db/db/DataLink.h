#pragma once

namespace db {

class DataSource;
class Field;

// A consumer attached to a DataSource (a data-aware control, a grid view, a report).
// Every call is a notification; none may throw except updateRecord, whose failure
// stops the post that asked for it.
class DataLink {
public:
    virtual ~DataLink() = default;
    virtual void activeChanged() {}                  // query opened or closed, or data source re-bound
    virtual void dataSetChanged() {}                 // rows changed wholesale (open, cancel, refresh, delete)
    virtual void dataSetScrolled() {}                // current record moved
    virtual void recordChanged(Field* /*field*/) {}  // a field's value changed (nullptr: the whole record)
    virtual void stateChanged() {}                   // browse/edit/insert changed
    virtual void updateRecord() {}                   // finish editing: write pending text to the field
    virtual void controlsDisabledChanged() {}
    // The data source is being destroyed: forget it (do not call removeLink).
    virtual void dataSourceDestroyed(DataSource* /*source*/) {}
};

} // namespace db
