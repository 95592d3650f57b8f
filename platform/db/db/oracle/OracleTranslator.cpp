// The translator's entry and its token cursor. Its other parts, by concern:
// OracleTranslatorStatements.cpp (statements and queries), OracleTranslatorDdl.cpp,
// OracleTranslatorExpressions.cpp and OracleTranslatorFunctions.cpp.
#include "db/oracle/OracleTranslator.h"

#include "db/DbError.h"
#include "db/SqlParameterNames.h"
#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleTranslatorText.h"
#include "db/oracle/SqlLexer.h"

namespace db {

using namespace translation;

OracleTranslator::OracleTranslator(const OracleCatalog& catalog, const OracleTarget& target,
                                   const ParameterTypes* parameterTypes)
    : m_catalog(catalog), m_target(target), m_parameterTypes(parameterTypes)
{
}

// Appends to m_result and does not rewind m_pos itself, so a new translator is built for each
// statement.
SqlTranslation OracleTranslator::translate(const QString& oracleSql)
{
    m_result.parameterNames = sqlParameterNames(oracleSql);
    m_parameterNumbers.clear();
    // Numbers start at 1 and keys are lower case: the names id and Nome give id 1 and nome 2, and
    // a later lookup must lower its name too.
    for (int i = 0; i < m_result.parameterNames.size(); ++i)
        m_parameterNumbers.insert(m_result.parameterNames[i].toLower(), i + 1);
    // Works on the raw text, before any token exists; when it returns true the result is already
    // complete.
    if (translateSetRole(oracleSql))
        return m_result;
    m_tokens = SqlLexer::tokenize(oracleSql);
    // Respelled before parsing starts, so the parsing code sees quoted names in the target's
    // spelling only.
    for (SqlToken& token : m_tokens) {
        if (token.kind == SqlTokenKind::QuotedIdentifier)
            token.text = m_target.quotedIdentifier(token.text);
    }
    if (atWord("BEGIN")) {
        anonymousBlock();
    } else if (atWord("DECLARE")) {
        unsupported(QStringLiteral("PL/SQL DECLARE block"));
    } else {
        m_result.statements << finishStatement(statement());
    }
    return m_result;
}

// --- tokens ---------------------------------------------------------------

const SqlToken& OracleTranslator::peek(int ahead) const
{
    // Looking past the end gives the last token: with 5 tokens, position 3 and ahead 4, index 7
    // becomes 4. The list must hold at least one token, since size() - 1 would wrap around on an
    // empty one.
    const size_t i = std::min(size_t(m_pos + ahead), m_tokens.size() - 1);
    return m_tokens[i];
}

bool OracleTranslator::atName() const
{
    return cur().kind == SqlTokenKind::Word || cur().kind == SqlTokenKind::QuotedIdentifier;
}

OracleFragment OracleTranslator::take()
{
    const SqlToken& token = cur();
    OracleFragment f = fragment(token.lead, token.text);
    // The End token is returned but not consumed, so repeated calls at the end stay there and
    // later checks still see it.
    if (token.kind != SqlTokenKind::End)
        ++m_pos;
    return f;
}

QString OracleTranslator::expectWord(const char* word)
{
    // unexpected() throws, so the token is consumed only when it matches.
    if (!atWord(word))
        unexpected();
    return takeText();
}

QString OracleTranslator::expectSymbol(const char* symbol)
{
    if (!atSymbol(symbol))
        unexpected();
    return takeText();
}

void OracleTranslator::unsupported(const QString& construct) const
{
    throw DbError(QStringLiteral("Oracle construct not supported on %1: %2").arg(m_target.backendName(), construct),
                  ErrorCategory::Syntax);
}

void OracleTranslator::unexpected() const
{
    // At the end of the input there is no offending token to quote, hence a separate message.
    if (cur().kind == SqlTokenKind::End)
        throw DbError(QStringLiteral("Oracle statement ends too early"), ErrorCategory::Syntax);
    throw DbError(QStringLiteral("Oracle construct not supported on %1: unexpected \"%2\"").arg(m_target.backendName(), cur().text),
                  ErrorCategory::Syntax);
}

} // namespace db
