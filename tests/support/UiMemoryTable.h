#pragma once

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <memory>

namespace test {

// A tiny table for data-aware control tests, in an SQLite ":memory:" database:
//   item (id integer, name text, price float, made date, active text, kind text)
// with two rows, and an open cached-updates query over it bound to a data source.
class UiMemoryTable {
public:
    UiMemoryTable();
    ~UiMemoryTable();

    db::Database& database() { return *m_database; }
    db::Query& query() { return *m_query; }
    db::DataSource& source() { return m_source; }

private:
    std::unique_ptr<db::Database> m_database;
    db::UpdateSql m_update;
    std::unique_ptr<db::Query> m_query;
    db::DataSource m_source;
};

} // namespace test
