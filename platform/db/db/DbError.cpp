/*
 * Attaches the failing statement to an error, masking secrets in both texts before they are
 * stored.
 */
#include "db/DbError.h"

#include "db/SqlSecrets.h"

namespace db {

void DbError::addContext(const QString& statement, const QString& sentStatement, const QStringList& parameterNames)
{
    if (hasStatement())
        return;
    m_statement = maskSecrets(statement);
    m_sentStatement = maskSecrets(sentStatement);
    m_parameterNames = parameterNames;
}

} // namespace db
