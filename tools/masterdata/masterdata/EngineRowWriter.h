#pragma once

#include "masterdata/Kind.h"
#include "masterdata/RowSource.h"

#include "db/Param.h"

#include <memory>
#include <vector>

namespace db {
class Database;
class NativeStatement;
}

namespace masterdata {

// Writes a kind's rows through the engine, one prepared INSERT per row, every
// value bound: the embedded file's way (SQLite writes a row in microseconds, so a
// bulk path would gain little). With `update`, each row is first an UPDATE by its
// key and becomes an INSERT when no row had the key. On the embedded file the
// foreign keys are checked at the commit, not row by row, so a row may name one
// that comes later in the file (an account's parent).
class EngineRowWriter {
public:
    EngineRowWriter(db::Database& database, const Kind& kind, bool update);
    ~EngineRowWriter();

    // Rows written (inserted or updated).
    qint64 write(const RowSource& next);

private:
    struct Statement {
        std::unique_ptr<db::NativeStatement> native;
        std::vector<db::Param> params;
        std::vector<int> columns;  // the kind's column of each parameter
    };

    Statement prepareInsert();
    Statement prepareUpdate();
    void bind(Statement& statement, const QVariantList& values);
    void deferForeignKeys();

    db::Database& m_database;
    const Kind& m_kind;
    bool m_update;
};

} // namespace masterdata
