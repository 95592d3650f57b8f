#pragma once

namespace db {

// What the query's cache holds for a row: a change posted but not yet committed
// with commitUpdates() (or cancelled). A row being edited or inserted and not yet
// posted is still Unmodified; Query::isModified() answers for that one.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

} // namespace db
