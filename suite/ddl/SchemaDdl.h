#pragma once

#include <QString>

namespace suite {

// Makes a backend's DDL from the suite's one schema source (suite/sql/common), which
// is written in the Oracle dialect the module speaks. The source keeps to a small
// grammar, and this translates only what it holds: CREATE TABLE, CREATE [UNIQUE]
// INDEX, CREATE VIEW, CREATE SEQUENCE and INSERT, with schema.object names, Oracle's
// column types and NVL. Comments and quoted texts pass unchanged.
//
// Embedded (SQLite): names become schema__object, as the engine's adapter maps them;
// the types stay Oracle's, which the driver reads its field types from; NVL is
// ifnull; a column's named foreign key loses its name (SQLite reports no constraint
// names, and the embedded scripts never gave one).
// Server (PostgreSQL): real schemas, an index named without its schema (it lives in
// its table's); numeric, varchar, char, timestamp(0), bytea, text; NVL is coalesce.
class SchemaDdl {
public:
    enum class Target { Embedded, Server };

    static QString translate(const QString& oracleSource, Target target);

private:
    static QString translateCode(QString code, Target target);
};

} // namespace suite
