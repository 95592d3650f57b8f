/*
 * Runs a new translator for each statement against one shared SqliteTarget, and builds the names
 * of a table's column rule triggers.
 */
#include "db/oracle/OracleToSqlite.h"

#include "db/oracle/OracleTranslator.h"
#include "db/oracle/SqliteTarget.h"

namespace db {

SqlTranslation OracleToSqlite::translate(const QString& oracleSql) const
{
    return translate(oracleSql, nullptr);
}

SqlTranslation OracleToSqlite::translate(const QString& oracleSql, const ParameterTypes* parameterTypes) const
{
    static const SqliteTarget target;
    return OracleTranslator(m_catalog, target, parameterTypes).translate(oracleSql);
}

QStringList columnRuleTriggers(const QString& mappedTable)
{
    // For Talvo_Mat__Material the first name is oracle_size_talvo_mat__material_insert;
    // lower-casing gives the same names however the caller spells the table.
    QStringList names;
    for (const char* rule : {"oracle_size_%1_insert", "oracle_size_%1_update", "oracle_round_%1_insert", "oracle_round_%1_update"})
        names << QString::fromLatin1(rule).arg(mappedTable.toLower());
    return names;
}

} // namespace db
