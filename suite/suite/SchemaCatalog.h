#pragma once

#include <QStringList>

namespace db {
class Database;
}

namespace suite {

// The suite's tables and columns as a database's own catalog holds them, named as
// the module's SQL names them ("talvo_mat.material.codigo_material"), on either
// backend. Left out: the version record (a database made before versions has none)
// and each backend's own session tables (the server keeps every session's rows in
// tables; the embedded file has them per connection, TEMP).
class SchemaCatalog {
public:
    static QStringList columns(db::Database& database);
    // Version 1's, made from the scripts in a database in memory.
    static QStringList baseColumns();
    // What one list has that the other lacks, each named ("missing: ...", "extra: ...").
    static QStringList differences(const QStringList& actual, const QStringList& expected);
};

} // namespace suite
