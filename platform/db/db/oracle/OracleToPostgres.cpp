#include "db/oracle/OracleToPostgres.h"

#include "db/SqlParameterNames.h"
#include "db/oracle/SqlLexer.h"

namespace db {

// First step: the statement is passed on as written, with its parameters numbered.
// The dialect's rewriting of Oracle constructs replaces this.
SqlTranslation OracleToPostgres::translate(const QString& oracleSql, const ParameterTypes*) const
{
    SqlTranslation result;
    result.parameterNames = sqlParameterNames(oracleSql);
    QString text;
    for (const SqlToken& token : SqlLexer::tokenize(oracleSql)) {
        text += token.lead;
        if (token.kind == SqlTokenKind::Parameter) {
            qsizetype index = 0;
            while (result.parameterNames[index].compare(token.text, Qt::CaseInsensitive) != 0)
                ++index;
            text += QStringLiteral("$%1").arg(index + 1);
        } else {
            text += token.text;
        }
    }
    result.statements << text;
    return result;
}

} // namespace db
