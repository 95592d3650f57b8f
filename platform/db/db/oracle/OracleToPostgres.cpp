/*
 * Runs a new translator for each statement against one PostgresTarget, built on first use and
 * shared by later calls.
 */
#include "db/oracle/OracleToPostgres.h"

#include "db/oracle/OracleTranslator.h"
#include "db/oracle/PostgresTarget.h"

namespace db {

SqlTranslation OracleToPostgres::translate(const QString& oracleSql, const ParameterTypes* parameterTypes) const
{
    static const PostgresTarget target;
    return OracleTranslator(m_catalog, target, parameterTypes).translate(oracleSql);
}

} // namespace db
