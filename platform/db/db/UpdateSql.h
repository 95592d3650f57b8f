#pragma once

#include "db/SqlLines.h"

namespace db {

// Update-statement object of a cached-updates query: the statements that write one
// cached row. Parameters name the row's fields (new values) and, with the prefix
// OLD_, their old values. A statement that holds only comments is never run, so a
// query over "dual ... where 1 = 0" with comment-only statements is an in-memory table.
class UpdateSql {
public:
    SqlLines& insertSql() { return m_insert; }
    SqlLines& modifySql() { return m_modify; }
    SqlLines& deleteSql() { return m_delete; }
    const SqlLines& insertSql() const { return m_insert; }
    const SqlLines& modifySql() const { return m_modify; }
    const SqlLines& deleteSql() const { return m_delete; }

private:
    SqlLines m_insert, m_modify, m_delete;
};

} // namespace db
