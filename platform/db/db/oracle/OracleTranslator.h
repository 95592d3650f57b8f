#pragma once

#include "db/oracle/OracleFragment.h"
#include "db/oracle/OracleTarget.h"
#include "db/oracle/OracleToSqlite.h"
#include "db/oracle/SqlToken.h"

#include <QHash>
#include <vector>

namespace db {

class OracleScope;
class OracleCatalog;

// Translates one Oracle statement for a backend, token by token: a recursive-descent
// pass that re-emits every token with its lead (so comments survive) and rewrites
// the Oracle constructs it meets, in the SQL its target (OracleTarget) writes. It works out expression types as it goes, because
// TRUNC, TO_CHAR and || mean different things for dates and numbers. A construct it
// does not know fails with DbError (Syntax) naming it. Used once per statement.
// Its parts live in OracleTranslator*.cpp by concern: statements and queries, DDL,
// expressions, functions.
class OracleTranslator {
public:
    OracleTranslator(const OracleCatalog& catalog, const OracleTarget& target, const ParameterTypes* parameterTypes);
    SqlTranslation translate(const QString& oracleSql);

private:
    // tokens
    const SqlToken& cur() const { return m_tokens[size_t(m_pos)]; }
    const SqlToken& peek(int ahead = 1) const;
    bool atWord(const char* word) const { return cur().isWord(word); }
    bool atSymbol(const char* symbol) const { return cur().isSymbol(symbol); }
    bool atName() const;
    OracleFragment take();
    QString takeText() { return take().full(); }
    QString expectWord(const char* word);
    QString expectSymbol(const char* symbol);
    [[noreturn]] void unsupported(const QString& construct) const;
    [[noreturn]] void unexpected() const;

    // statements
    QString statement();
    QString finishStatement(const QString& sql);
    void anonymousBlock();
    QString blockCall();
    bool translateSetRole(const QString& sql);
    QString insertStatement();
    QString updateStatement();
    QString deleteStatement();
    QString targetTable(OracleScope& scope);
    QString tableReference(QString& mapped);
    QString commentStatement();

    // DDL
    QString createStatement();
    QString createTable();
    QString createView(bool orReplace);
    QString createIndex();
    void rememberViewColumns(const QString& view, const OracleColumns& columns);
    QString createSequence();
    QString dropStatement();
    QString ddlName(QStringList* parts = nullptr);
    void createSchemaOf(const QStringList& parts);
    QString columnType();
    QString tableElements(QStringList* elements = nullptr, bool single = false);
    QString alterTable();
    QString alterSession();
    QString sequenceNumber();

    // queries
    QString selectStatement(const OracleScope* outer, OracleColumns* columns);
    QString queryTerm(const OracleScope* outer, OracleColumns* columns);
    QString queryBlock(const OracleScope* outer, OracleColumns* columns);
    QString withClause(const OracleScope* outer);
    QString whereClause(const OracleScope& scope, QString& limit);
    QString rowGenerator(OracleScope& scope, const QString& from);
    int clausePosition(const char* keyword) const;
    QString selectList(const OracleScope& scope, OracleColumns* columns, int end);
    QString selectItem(const OracleScope& scope, OracleColumns& columns);
    QString fromClause(OracleScope& scope, const OracleScope* outer);
    QString fromItem(OracleScope& scope, const OracleScope* outer);
    bool atJoin() const;
    QString orderBy(const OracleScope& scope);
    QString orderItem(const OracleScope& scope);
    QString expressionList(const OracleScope& scope);
    bool atAlias() const;
    QString aliasName(const SqlToken& token) const;

    // expressions
    OracleFragment condition(const OracleScope& scope);
    OracleFragment conjunction(const OracleScope& scope);
    OracleFragment negation(const OracleScope& scope);
    OracleFragment comparison(const OracleScope& scope);
    QString predicateTail(const OracleScope& scope);
    QString inList(const OracleScope& scope);
    OracleFragment additive(const OracleScope& scope);
    OracleFragment multiplicative(const OracleScope& scope);
    OracleFragment unary(const OracleScope& scope);
    OracleFragment primary(const OracleScope& scope);
    OracleFragment parenthesized(const OracleScope& scope);
    OracleFragment caseExpression(const OracleScope& scope);
    OracleFragment castExpression(const OracleScope& scope);
    OracleFragment extractExpression(const OracleScope& scope);
    OracleFragment nameOrCall(const OracleScope& scope);
    OracleFragment schemaMember(const QStringList& parts, const OracleFragment& first, const OracleScope& scope);
    OracleFragment functionCall(const QString& name, const OracleFragment& nameToken, const OracleScope& scope);
    OracleFragment knownFunction(const QString& name, const OracleFragment& head, std::vector<OracleFragment>& args,
                                 const OracleScope& scope);
    std::vector<OracleFragment> arguments(const OracleScope& scope);
    bool trimHasFrom() const;
    OracleFragment trimFrom(const OracleFragment& head, const OracleScope& scope);
    QString callArguments(const OracleScope& scope);
    QString overClause(const OracleScope& scope);
    OracleFragment listagg(const OracleFragment& head, std::vector<OracleFragment>& args, const OracleScope& scope);
    OracleFragment decode(const OracleFragment& head, std::vector<OracleFragment>& args);
    OracleFragment typedByArgument(const char* construct, const char* dateFunction, const char* numberFunction,
                                   const OracleFragment& head, std::vector<OracleFragment>& args);
    FieldType argumentKind(const char* construct, std::vector<OracleFragment>& args);
    OracleFragment sequenceValue(const QStringList& parts, const OracleFragment& first);
    OracleFragment parameter();
    OracleFragment dateLiteral();

    const OracleCatalog& m_catalog;
    const OracleTarget& m_target;
    const ParameterTypes* m_parameterTypes;
    std::vector<SqlToken> m_tokens;
    int m_pos = 0;
    SqlTranslation m_result;
    QHash<QString, int> m_parameterNumbers;  // lower-case name to its number from 1, in order of first use
    QHash<QString, OracleColumns> m_ctes;  // WITH names of the statement (lower case) and their columns
    bool m_levelRows = false;              // in a CONNECT BY LEVEL row generator: LEVEL is its row number
    bool m_inSelectItem = false;           // ROWNUM of a select list numbers the rows
    int m_aggregates = 0;                  // aggregate and analytic calls of the query block being read
    int m_depth = 0;                       // nesting of the expression being read (see NestingGuard)
    int m_subSelects = 0;                  // sub-selects given an alias of their own

    // The descent is recursive: each nested parenthesis, function call, sign or NOT
    // goes one level deeper on the stack. A bound keeps a hostile statement from
    // exhausting the stack; real statements stay far below it.
    class NestingGuard {
    public:
        explicit NestingGuard(OracleTranslator& translator);
        ~NestingGuard() { --m_translator.m_depth; }
        NestingGuard(const NestingGuard&) = delete;
        NestingGuard& operator=(const NestingGuard&) = delete;

    private:
        OracleTranslator& m_translator;
    };
    static constexpr int kMaxNesting = 200;
};

} // namespace db
