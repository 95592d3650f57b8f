#include "db/oracle/OracleToSqlite.h"

#include "db/oracle/OracleTranslator.h"

namespace db {

SqliteTranslation OracleToSqlite::translate(const QString& oracleSql) const
{
    return translate(oracleSql, nullptr);
}

SqliteTranslation OracleToSqlite::translate(const QString& oracleSql, const ParameterTypes* parameterTypes) const
{
    return OracleTranslator(m_catalog, parameterTypes).translate(oracleSql);
}

} // namespace db
