#pragma once

#include "db/oracle/SqlTranslation.h"

namespace db {

class OracleCatalog;

// The Oracle-dialect adapter for PostgreSQL (with the orafce extension). Translates
// the same Oracle SQL the module sends to SQLite; schemas stay real schemas
// (talvo_mat.material is left as it is), parameters become $1..$n in the order of
// SqlTranslation::parameterNames. Anything it does not know fails with DbError
// (Syntax) naming the construct.
class OracleToPostgres {
public:
    explicit OracleToPostgres(const OracleCatalog& catalog) : m_catalog(catalog) {}
    SqlTranslation translate(const QString& oracleSql, const ParameterTypes* parameterTypes = nullptr) const;

private:
    const OracleCatalog& m_catalog;
};

} // namespace db
