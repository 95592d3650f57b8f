/*
 * Returns the statement text as a one-entry list, with the parameter names read from that same
 * text; the public overload delegates with no parameter types.
 */
#include "db/OracleToSqlite.h"

#include "db/SqlParameterNames.h"

namespace db {

SqliteTranslation OracleToSqlite::translate(const QString& oracleSql) const
{
    return translate(oracleSql, nullptr);
}

SqliteTranslation OracleToSqlite::translate(const QString& oracleSql, const ParameterTypes*) const
{
    SqliteTranslation translation;
    translation.statements << oracleSql;
    translation.parameterNames = sqlParameterNames(oracleSql);
    return translation;
}

} // namespace db
