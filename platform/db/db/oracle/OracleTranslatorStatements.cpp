// OracleTranslator: statements, anonymous blocks and queries.
#include "db/oracle/OracleTranslator.h"

#include "db/DbError.h"
#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleScope.h"
#include "db/oracle/OracleTranslatorText.h"

#include <QRegularExpression>
#include <QSet>
#include <utility>

namespace db {

using namespace translation;

// --- statements -------------------------------------------------------------

QString OracleTranslator::statement()
{
    // A query may also open with a parenthesis, when its first member is a parenthesised select.
    if (atWord("SELECT") || atWord("WITH") || atSymbol("(")) {
        OracleColumns columns;
        const QString sql = selectStatement(nullptr, &columns);
        // Types and names are passed on only as a complete set; otherwise the result keeps none.
        if (columns.known) {
            m_result.columnTypes = columns.types;
            m_result.columnNames = columns.names;
        }
        return sql;
    }
    if (atWord("INSERT"))
        return insertStatement();
    if (atWord("UPDATE"))
        return updateStatement();
    if (atWord("DELETE"))
        return deleteStatement();
    if (atWord("CREATE"))
        return createStatement();
    if (atWord("DROP"))
        return dropStatement();
    // ALTER alone does not decide, so the next token is looked at without consuming either.
    if (atWord("ALTER") && peek().isWord("TABLE"))
        return alterTable();
    if (atWord("ALTER") && peek().isWord("SESSION"))
        return alterSession();
    if (atWord("COMMENT"))
        return commentStatement();
    if (atWord("COMMIT") || atWord("ROLLBACK")) {
        QString sql = takeText();
        // WORK is optional in Oracle and is dropped.
        if (atWord("WORK"))
            take();
        return sql;
    }
    // Tested after all the keywords, so that input with no tokens gets its own message instead of
    // an unsupported statement with an empty name.
    if (cur().kind == SqlTokenKind::End)
        throw DbError(QStringLiteral("empty statement"), ErrorCategory::Syntax);
    unsupported(cur().upper());
}

// A statement may end with one ";" (as SQL*Plus writes it); nothing may follow.
QString OracleTranslator::finishStatement(const QString& sql)
{
    QString out = sql;
    // The semicolon goes but the blanks or comment before it stay. The end token's lead holds
    // whatever text follows the last real token.
    if (atSymbol(";"))
        out += take().lead;
    if (cur().kind != SqlTokenKind::End)
        unexpected();
    return out + cur().lead;
}

// "BEGIN call; call; END;" becomes one SELECT per call; DML inside the block is
// translated as such. Other PL/SQL has no SQLite counterpart.
void OracleTranslator::anonymousBlock()
{
    // Skips BEGIN. Each pass of the loop then reads one statement and the semicolon that must end
    // it.
    take();
    while (!atWord("END")) {
        // Without this an unclosed block would reach the end of the tokens and be reported as a
        // bad call instead of a missing END.
        if (cur().kind == SqlTokenKind::End)
            unexpected();
        // NULL; does nothing in PL/SQL, so it adds no statement.
        if (atWord("NULL") && peek().isSymbol(";")) {
            take();
        } else if (atWord("INSERT") || atWord("UPDATE") || atWord("DELETE")) {
            // statement() stops in front of the semicolon, which the loop then expects;
            // finishStatement() would swallow it.
            m_result.statements << statement();
        } else {
            m_result.statements << blockCall();
        }
        expectSymbol(";");
    }
    take();
    // END may be followed by a name, which has no use here.
    if (atName() && !atWord("END"))
        take();
    if (atSymbol(";"))
        take();
    // SQL*Plus ends a block with a slash; it is not part of the SQL.
    if (atSymbol("/"))
        take();
    if (cur().kind != SqlTokenKind::End)
        unexpected();
    // A block made only of NULL; still yields one statement, so the list of statements is not
    // empty.
    if (m_result.statements.isEmpty())
        m_result.statements << m_target.noStatement();
}

QString OracleTranslator::blockCall()
{
    // These words open PL/SQL statements. They look like names to the tokenizer, so without this
    // list "RAISE;" would become a call of a function RAISE.
    static const QSet<QString> plsql{"IF", "LOOP", "FOR", "WHILE", "DECLARE", "EXCEPTION", "RAISE", "RETURN",
                                     "COMMIT", "ROLLBACK", "EXECUTE", "SELECT", "OPEN", "FETCH", "CLOSE", "GOTO",
                                     "BEGIN", "CASE", "EXIT", "MERGE", "SAVEPOINT", "SET", "LOCK"};
    if (!atName() || plsql.contains(cur().upper()))
        unsupported(QStringLiteral("PL/SQL %1 in an anonymous block").arg(cur().upper()));
    const QString lead = cur().lead;
    QStringList parts{unquoted(cur())};
    take();
    // Collects a dotted name, going on past a dot only if a name follows it.
    while (atSymbol(".") && (peek().kind == SqlTokenKind::Word || peek().kind == SqlTokenKind::QuotedIdentifier)) {
        take();
        parts << unquoted(cur());
        take();
    }
    // An assignment begins with a name just as a call does, and can be told apart only now.
    if (atSymbol(":="))
        unsupported(QStringLiteral("PL/SQL assignment in an anonymous block"));
    const QString name = m_target.objectName(parts);
    // A scope with no tables and no outer scope: the arguments of a block's call have no columns
    // to refer to.
    const OracleScope none(m_catalog, nullptr);
    // PL/SQL allows a call without parentheses; a SELECT needs them.
    const QString args = atSymbol("(") ? callArguments(none) : QStringLiteral("()");
    return lead + QStringLiteral("SELECT ") + name + args;
}

// SET ROLE r IDENTIFIED BY p calls set_role(r, p). It is matched on the raw text so
// that the password never goes through the tokenizer's messages, and the translation
// is never cached.
bool OracleTranslator::translateSetRole(const QString& sql)
{
    // Group 1 is the role, group 2 the optional password. The unquoted password matches as little
    // as it can, so a closing semicolon falls to the optional ";" behind it and not into the
    // password.
    static const QRegularExpression setRole(
        QStringLiteral("^\\s*SET\\s+ROLE\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$#]*)(?:\\s+IDENTIFIED\\s+BY\\s+(\"[^\"]*\"|\\S+?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // A cheap test that spares other statements the regular expressions.
    if (!sql.trimmed().startsWith(QLatin1String("SET"), Qt::CaseInsensitive))
        return false;
    const auto match = setRole.match(sql);
    if (!match.hasMatch()) {
        // A SET ROLE that the strict pattern did not take is refused here. Any other SET statement
        // returns false, and the caller goes on with it.
        if (QRegularExpression(QStringLiteral("^\\s*SET\\s+ROLE\\b"), QRegularExpression::CaseInsensitiveOption).match(sql).hasMatch())
            unsupported(QStringLiteral("SET ROLE with several roles or options"));
        return false;
    }
    QString role = match.captured(1);
    // An unquoted role is folded to upper case as Oracle does; a quoted one only loses its quotes.
    role = role.startsWith(QLatin1Char('"')) ? role.mid(1, role.size() - 2) : role.toUpper();
    QString password = match.captured(2);
    if (password.startsWith(QLatin1Char('"')))
        password = password.mid(1, password.size() - 2);
    // The raw capture is tested, not the unquoted password: a pair of quotes with nothing between
    // them is still a password given and becomes a literal, while a missing IDENTIFIED BY becomes
    // NULL.
    const QString passwordSql = match.captured(2).isEmpty() ? QStringLiteral("NULL") : sqlLiteral(password);
    m_result.statements << m_target.setRole(sqlLiteral(role), passwordSql);
    // The same call with the password replaced, for use where the text may be shown. NULL is left
    // readable, as it reveals only that no password was given.
    m_result.maskedText = m_target.setRole(sqlLiteral(role), match.captured(2).isEmpty() ? passwordSql : QStringLiteral("***"));
    m_result.cacheable = false;
    return true;
}

QString OracleTranslator::insertStatement()
{
    QString out = takeText();
    out += expectWord("INTO");
    OracleScope scope(m_catalog, nullptr);
    out += targetTable(scope);
    // The column list is copied token by token and not parsed as expressions, since its names are
    // targets of the assignment and not values.
    if (atSymbol("(")) {
        out += takeText();
        while (!atSymbol(")")) {
            // Stops the loop when the closing parenthesis is missing.
            if (cur().kind == SqlTokenKind::End)
                unexpected();
            out += takeText();
        }
        out += takeText();
    }
    if (atWord("VALUES")) {
        out += takeText();
        out += expectSymbol("(");
        out += expressionList(scope);
        out += expectSymbol(")");
    } else {
        // No query encloses this one, and the types of its columns are not needed by the INSERT.
        out += selectStatement(nullptr, nullptr);
    }
    if (atWord("RETURNING"))
        unsupported(QStringLiteral("RETURNING"));
    return out;
}

QString OracleTranslator::updateStatement()
{
    QString out = takeText();
    OracleScope scope(m_catalog, nullptr);
    out += targetTable(scope);
    out += expectWord("SET");
    for (;;) {
        if (atSymbol("("))
            unsupported(QStringLiteral("UPDATE of a column list from a sub-select"));
        if (!atName())
            unexpected();
        // SQLite names the assigned column without its table alias.
        const QString lead = cur().lead;
        // Only the last part of a dotted name survives: "t.qty = 1" becomes "qty = 1". The lead
        // was saved from the first part, so spacing and comments before the name stay.
        QString column = take().body;
        while (atSymbol(".")) {
            take();
            column = take().body;
        }
        out += lead + column;
        out += expectSymbol("=");
        out += condition(scope).full();
        if (!atSymbol(","))
            break;
        out += takeText();
    }
    // Reading the keyword and then its condition depends on this order, hence the braced list
    // instead of a +.
    if (atWord("WHERE"))
        out += inOrder({takeText(), condition(scope).full()});
    if (atWord("RETURNING"))
        unsupported(QStringLiteral("RETURNING"));
    return out;
}

// Oracle lets DELETE go without FROM ("DELETE talvo.t WHERE ..."); SQLite needs it.
QString OracleTranslator::deleteStatement()
{
    QString out = takeText();
    // The added word brings its own blank in front; the table name that follows brings its lead
    // with it.
    if (atWord("FROM"))
        out += takeText();
    else
        out += QStringLiteral(" FROM");
    OracleScope scope(m_catalog, nullptr);
    out += targetTable(scope);
    if (atWord("WHERE"))
        out += inOrder({takeText(), condition(scope).full()});
    if (atWord("RETURNING"))
        unsupported(QStringLiteral("RETURNING"));
    return out;
}

// The table of an INSERT, UPDATE or DELETE, with its alias ("AS" added: SQLite needs it).
QString OracleTranslator::targetTable(OracleScope& scope)
{
    // Filled by tableReference() with the mapped name, which the scope and the catalog use; the
    // returned text is what goes into the SQL.
    QString table;
    QString out = tableReference(table);
    QString alias = table;
    // In "UPDATE t SET ..." the word SET would otherwise be taken for the alias of t.
    if (atAlias() && !atWord("SET")) {
        // Copied first, because take() moves on and the alias is needed both unquoted, for the
        // scope, and as written, for the SQL.
        const SqlToken token = cur();
        const OracleFragment a = take();
        alias = unquoted(token);
        out += a.lead + QStringLiteral("AS ") + a.body;
    }
    // Must happen before the caller reads conditions or values, so that their columns can be
    // resolved. Without an alias the table is known by its mapped name.
    scope.addTable(alias, table);
    // Writing to such a table takes sequence values even though no NEXTVAL stands in the
    // statement.
    if (m_catalog.writesTakeSequenceValues(table))
        m_result.usesSequences = true;
    return out;
}

// A table or view name: schema.object is mapped when the schema is known.
QString OracleTranslator::tableReference(QString& mapped)
{
    // Gives back two forms of the name: the text for the SQL as return value, and in the parameter
    // the plain name for lookups. They differ for a quoted name and may differ for one with a
    // schema.
    if (!atName())
        unexpected();
    const QString lead = cur().lead;
    QStringList parts{unquoted(cur())};
    take();
    while (atSymbol(".")) {
        take();
        if (!atName())
            unexpected();
        parts << unquoted(cur());
        take();
    }
    // Only a name of exactly two parts with a known schema is mapped as a schema's object. With an
    // unknown first part, or with three parts, the parts are joined again with dots.
    const bool schemaQualified = parts.size() == 2 && m_catalog.isSchema(parts.first());
    mapped = schemaQualified || parts.size() == 1 ? OracleCatalog::mapName(parts) : parts.join(QLatin1Char('.'));
    // The token just consumed is at m_pos - 1. A single quoted name goes out exactly as written,
    // quotes included.
    if (parts.size() == 1 && m_tokens[size_t(m_pos - 1)].kind == SqlTokenKind::QuotedIdentifier)
        return lead + m_tokens[size_t(m_pos - 1)].text;
    return lead + (schemaQualified ? m_target.objectName(parts) : mapped);
}

// Comments on tables and columns document the Oracle schema; SQLite keeps none.
QString OracleTranslator::commentStatement()
{
    // Skips to the semicolon or the end, which is where finishStatement() expects to go on.
    while (cur().kind != SqlTokenKind::End && !atSymbol(";"))
        take();
    return m_target.noStatement();
}

// --- queries -------------------------------------------------------------------

QString OracleTranslator::selectStatement(const OracleScope* outer, OracleColumns* columns)
{
    QString out;
    // The WITH names are registered before the main query is read, because its FROM clause looks
    // them up.
    if (atWord("WITH"))
        out = withClause(outer);
    // The first member supplies the names and types for the whole compound.
    out += queryTerm(outer, columns);
    while (atWord("UNION") || atWord("MINUS") || atWord("INTERSECT")) {
        // MINUS is Oracle's word for EXCEPT; its lead is kept so the spacing does not change.
        if (atWord("MINUS"))
            out += take().lead + QStringLiteral("EXCEPT");
        else
            out += takeText();
        if (atWord("ALL"))
            out += takeText();
        // A later member's columns are collected apart, since adding them to the caller's list
        // would count each column once more.
        OracleColumns ignored;
        out += queryTerm(outer, &ignored);
    }
    return out;
}

// WITH name [(columns)] AS (query), ...: the queries' column types are kept, so a
// name used in FROM is typed as a sub-select would be. RECURSIVE lets a query
// name itself, as Oracle's recursive subquery factoring does.
QString OracleTranslator::withClause(const OracleScope* outer)
{
    QString out = take().lead + QStringLiteral("WITH RECURSIVE");
    for (;;) {
        if (!atName())
            unexpected();
        // The key is in lower case, and fromItem() folds a name the same way before it looks it
        // up.
        const QString name = unquoted(cur()).toLower();
        out += takeText();
        OracleColumns named;
        if (atSymbol("(")) {
            out += takeText();
            for (;;) {
                // Only the names are known at this point; the types come once the query has been
                // read.
                named.add(aliasName(cur()), FieldType::Unknown);
                out += takeText();
                if (!atSymbol(","))
                    break;
                out += takeText();
            }
            out += expectSymbol(")");
        }
        m_ctes[name] = named;  // known while its own query is read, for a recursive one
        out += inOrder({expectWord("AS"), expectSymbol("(")});
        OracleColumns columns;
        out += selectStatement(outer, &columns);
        out += expectSymbol(")");
        // The query's types are matched to the listed names by position, so they are taken over
        // only if the counts agree. Otherwise the names keep the unknown type.
        if (!named.names.isEmpty() && columns.known && columns.types.size() == named.types.size())
            named.types = columns.types;
        // A written column list wins over the query's own column names. This replaces the
        // provisional entry made above.
        m_ctes[name] = named.names.isEmpty() ? columns : named;
        if (!atSymbol(","))
            return out;
        out += takeText();
    }
}

// A parenthesised member of a compound select.
QString OracleTranslator::queryTerm(const OracleScope* outer, OracleColumns* columns)
{
    if (atSymbol("(")) {
        // The pieces go to the target separately, so it decides how a parenthesised member is
        // written.
        const QString open = take().lead;
        const QString inner = selectStatement(outer, columns);
        const QString close = expectSymbol(")");
        return m_target.parenthesizedQuery(open, inner, close);
    }
    return queryBlock(outer, columns);
}

// The FROM clause is read before the select list, so that the list's expressions
// know the types of the columns they use; the text is put back in its order.
QString OracleTranslator::queryBlock(const OracleScope* outer, OracleColumns* columns)
{
    QString out = expectWord("SELECT");
    // A sub-select runs through this method while its outer block is still being read. The
    // select-item flag, the aggregate count and the LEVEL flag are therefore saved, set for this
    // block and put back at the end; otherwise a COUNT inside a sub-select would make the outer
    // block refuse its ROWNUM.
    const bool selectItemOutside = m_inSelectItem;
    m_inSelectItem = false;
    const int aggregatesOutside = std::exchange(m_aggregates, 0);
    const bool distinct = atWord("DISTINCT") || atWord("UNIQUE");
    if (atWord("DISTINCT") || atWord("ALL"))
        out += takeText();
    else if (atWord("UNIQUE"))
        out += take().lead + QStringLiteral("DISTINCT");
    // From here reading jumps: to FROM, to CONNECT BY if there is one, back to this position for
    // the list, and then on behind the parts already read.
    const int listStart = m_pos;
    const int fromPos = clausePosition("FROM");
    OracleScope scope(m_catalog, outer);
    QString from;
    int afterFrom = -1;
    if (fromPos >= 0) {
        m_pos = fromPos;
        from = fromClause(scope, outer);
        afterFrom = m_pos;
    }
    // The search starts behind the FROM clause, or at the select list if there is none.
    const int connectPos = clausePosition("CONNECT");
    const bool generator = connectPos >= 0;
    int afterConnect = -1;
    const bool levelOutside = m_levelRows;
    if (generator) {
        m_pos = connectPos;
        // The generator's text takes the place of FROM DUAL altogether.
        from = rowGenerator(scope, from);
        afterConnect = m_pos;
        // Set before the select list is read, since LEVEL may be used there; it must not stay set
        // for the outer block.
        m_levelRows = true;
    }
    m_pos = listStart;
    OracleColumns local;
    // The caller may pass no columns, but selectList() needs somewhere to put them. The position
    // of FROM goes along as the place where the list has to end.
    out += selectList(scope, columns ? columns : &local, fromPos);
    if (afterFrom >= 0) {
        out += from;
        m_pos = afterFrom;
    }
    // Filled by whereClause() but held back until the return, because LIMIT has to stand behind
    // all other clauses of the block.
    QString limit;
    if (atWord("WHERE"))
        out += whereClause(scope, limit);
    // CONNECT BY has been read already, so reading continues behind it.
    if (generator)
        m_pos = afterConnect;
    // A CONNECT BY or START WITH still present here was not turned into a generator.
    if (atWord("CONNECT") || atWord("START"))
        unsupported(QStringLiteral("CONNECT BY"));
    if (atWord("GROUP"))
        out += inOrder({takeText(), expectWord("BY"), expressionList(scope)});
    if (atWord("HAVING"))
        out += inOrder({takeText(), condition(scope).full()});
    if (!limit.isEmpty() && (atWord("ORDER") || out.contains(QLatin1String(" GROUP BY"), Qt::CaseInsensitive)))
        unsupported(QStringLiteral("ROWNUM with ORDER BY or GROUP BY in the same query block (number the rows of a sub-select)"));
    // Oracle numbers the rows before it aggregates or drops duplicates; a LIMIT
    // comes after both, so it would count, sum or keep other rows.
    if (!limit.isEmpty() && (distinct || m_aggregates > 0))
        unsupported(QStringLiteral("ROWNUM with an aggregate, DISTINCT or an analytic function in the same query block "
                                   "(limit the rows in a sub-select)"));
    if (atWord("ORDER"))
        out += orderBy(scope);
    if (atWord("FOR"))
        unsupported(QStringLiteral("FOR UPDATE"));
    m_levelRows = levelOutside;
    m_inSelectItem = selectItemOutside;
    m_aggregates = aggregatesOutside;
    return out + limit;
}

// WHERE: "ROWNUM <= n" (or "< n", "= 1") among its top-level ANDs becomes LIMIT,
// which SQLite applies to the same rows Oracle numbers (no ORDER BY in the block).
// Anywhere else ROWNUM is refused by name.
QString OracleTranslator::whereClause(const OracleScope& scope, QString& limit)
{
    QString out = takeText();
    bool first = true;
    for (;;) {
        if (!first)
            out += takeText();  // AND
        first = false;
        // The operator is checked before anything is consumed, so other uses of ROWNUM go down the
        // ordinary path below.
        if (atWord("ROWNUM") && (peek().isSymbol("<=") || peek().isSymbol("<") || peek().isSymbol("="))) {
            const QString lead = take().lead;
            const QString op = takeText().trimmed();
            const OracleFragment count = unary(scope);
            // Row numbers start at 1 and rise only with accepted rows, so in Oracle "ROWNUM = 2"
            // never selects a row. Only = 1 can be expressed as a limit.
            if (op == QLatin1String("=") && count.body.trimmed() != QLatin1String("1"))
                unsupported(QStringLiteral("ROWNUM = %1").arg(count.body.trimmed()));
            // "ROWNUM <= 10" gives the limit 10, and "ROWNUM < 11" gives 11 - 1, also ten rows.
            limit = m_target.limit(op == QLatin1String("<") ? count.body + QStringLiteral(" - 1") : count.body);
            // A condition that always holds takes its place, so the ANDs around it still have an
            // operand on both sides.
            out += lead + m_target.alwaysTrue();
        } else {
            // Reads a single operand of AND and leaves the AND itself to this loop, which has to
            // see each operand to spot ROWNUM.
            out += negation(scope).full();
        }
        if (!atWord("AND"))
            break;
    }
    if (atWord("OR")) {
        // A limit cuts the whole result, while under OR the row number would restrict only one of
        // the alternatives.
        if (!limit.isEmpty())
            unsupported(QStringLiteral("ROWNUM under OR"));
        while (atWord("OR"))
            out += inOrder({takeText(), conjunction(scope).full()});
    }
    return out;
}

// "SELECT ... FROM DUAL CONNECT BY LEVEL <= n", Oracle's row generator, becomes a
// recursive query of n rows (one at least, as in Oracle); LEVEL reads its number.
// Hierarchical queries (PRIOR, START WITH) are refused by name.
QString OracleTranslator::rowGenerator(OracleScope& scope, const QString& from)
{
    const QString lead = take().lead;
    expectWord("BY");
    if (atWord("NOCYCLE") || atWord("PRIOR") || !atWord("LEVEL") || !(peek().isSymbol("<=") || peek().isSymbol("<")))
        unsupported(QStringLiteral("CONNECT BY (hierarchical queries)"));
    // The FROM text is already translated. It must end in DUAL and contain no comma, which
    // together rule out a list of tables.
    if (!from.trimmed().endsWith(QLatin1String("DUAL"), Qt::CaseInsensitive) || from.contains(QLatin1Char(',')))
        unsupported(QStringLiteral("CONNECT BY on a table (hierarchical queries)"));
    take();
    const bool inclusive = takeText().trimmed() == QLatin1String("<=");
    // Stops before comparisons and AND, so a further condition on CONNECT BY shows up as the next
    // token and is refused below.
    const OracleFragment bound = additive(scope);
    if (atWord("START") || atWord("AND") || atWord("OR"))
        unsupported(QStringLiteral("CONNECT BY (hierarchical queries)"));
    // The parentheses keep the bound together: "LEVEL < 2 + 3" ends at (2 + 3) - 1, the fourth
    // row.
    const QString last = inclusive ? QStringLiteral("(%1)").arg(bound.full()) : QStringLiteral("(%1) - 1").arg(bound.full());
    return lead + m_target.rowGenerator(last);
}

// Position of a clause keyword of this query block (outside parentheses), or -1.
int OracleTranslator::clausePosition(const char* keyword) const
{
    // Only looks ahead and leaves m_pos alone. In "(SELECT a FROM u), b FROM t" the first FROM is
    // at depth 1 and is skipped. A ")" that takes depth below 0 closes the parenthesis around this
    // block, and the search ends there.
    int depth = 0;
    for (size_t i = size_t(m_pos); i < m_tokens.size(); ++i) {
        const SqlToken& token = m_tokens[i];
        if (token.kind == SqlTokenKind::End || (depth == 0 && token.isSymbol(";")))
            return -1;
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")") && --depth < 0)
            return -1;
        else if (depth == 0 && token.isWord(keyword))
            return int(i);
    }
    return -1;
}

QString OracleTranslator::selectList(const OracleScope& scope, OracleColumns* columns, int end)
{
    QString out = selectItem(scope, *columns);
    while (atSymbol(",")) {
        out += takeText();
        out += selectItem(scope, *columns);
    }
    // queryBlock() jumps behind FROM after this. A token left over between the list and FROM would
    // vanish from the SQL without this check; a negative end means there is no FROM.
    if (end >= 0 && m_pos != end)
        unexpected();
    return out;
}

QString OracleTranslator::selectItem(const OracleScope& scope, OracleColumns& columns)
{
    if (atSymbol("*")) {
        // The scope adds the columns the star stands for, so names and types stay in step with
        // what the query returns.
        scope.expandStar({}, columns);
        return takeText();
    }
    // Needs two tokens of look-ahead: "t.*" and "t.a" differ only in the third token.
    if (atName() && peek().isSymbol(".") && peek(2).isSymbol("*")) {
        const QString qualifier = unquoted(cur());
        scope.expandStar(qualifier, columns);
        return inOrder({takeText(), takeText(), takeText()});
    }
    // Set only while this expression is read and then restored, since select items can be nested
    // through sub-selects.
    const bool selectItemOutside = m_inSelectItem;
    m_inSelectItem = true;
    const OracleFragment value = condition(scope);
    m_inSelectItem = selectItemOutside;
    QString out = value.full();
    // The expression's own column name holds until an alias replaces it.
    QString name = value.columnName;
    if (atWord("AS"))
        out += takeText();
    if (atAlias()) {
        name = aliasName(cur());
        out += takeText();
    }
    columns.add(name, value.type);
    return out;
}

QString OracleTranslator::fromClause(OracleScope& scope, const OracleScope* outer)
{
    QString out = takeText();
    out += fromItem(scope, outer);
    for (;;) {
        if (atSymbol(",")) {
            out += inOrder({takeText(), fromItem(scope, outer)});
        } else if (atJoin()) {
            // Copies the words in front, as LEFT and OUTER in LEFT OUTER JOIN, up to JOIN itself.
            while (!atWord("JOIN"))
                out += takeText();
            out += inOrder({takeText(), fromItem(scope, outer)});
            // fromItem() has already added the joined table to the scope, so the condition can use
            // columns from both sides.
            if (atWord("ON"))
                out += inOrder({takeText(), condition(scope).full()});
            else if (atWord("USING"))
                out += inOrder({takeText(), expectSymbol("("), expressionList(scope), expectSymbol(")")});
        } else {
            return out;
        }
    }
}

QString OracleTranslator::fromItem(OracleScope& scope, const OracleScope* outer)
{
    QString out;
    QString alias;
    OracleColumns columns;
    bool subSelect = false;
    if (atSymbol("(")) {
        out += takeText();
        // The sub-select gets the outer scope and not the one being filled, so it does not see its
        // neighbours in the same FROM.
        out += selectStatement(outer, &columns);
        out += expectSymbol(")");
        subSelect = true;
    } else if (atName() && !peek().isSymbol(".") && m_ctes.contains(unquoted(cur()).toLower())) {
        // Only a name without a dot can mean a WITH query, and it then comes before a table of the
        // same name.
        columns = m_ctes.value(unquoted(cur()).toLower());
        alias = unquoted(cur());
        out += takeText();
        subSelect = true;
    } else {
        QString table;
        out += tableReference(table);
        // The mapped name serves until an alias is written.
        alias = table;
        if (atAlias()) {
            alias = unquoted(cur());
            out += takeText();
        }
        scope.addTable(alias, table);
        return out;
    }
    if (atWord("AS"))
        out += takeText();
    if (atAlias()) {
        // For a WITH query this replaces its own name, which served as alias until now.
        alias = unquoted(cur());
        out += takeText();
    } else if (alias.isEmpty() && m_target.subSelectNeedsAlias()) {
        // Oracle lets a sub-select in FROM go unnamed; PostgreSQL wants a name.
        alias = QStringLiteral("oracle_sub%1").arg(++m_subSelects);
        out += QLatin1Char(' ') + alias;
    }
    if (subSelect)
        scope.addSubSelect(alias, columns);
    return out;
}

bool OracleTranslator::atJoin() const
{
    static const QSet<QString> joinWords{"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL"};
    // A quoted identifier is of another token kind, so an alias written "LEFT" in quotes does not
    // start a join.
    return cur().kind == SqlTokenKind::Word && joinWords.contains(cur().upper());
}

// Oracle sorts nulls as the highest values; SQLite as the lowest. The Oracle order
// is written out unless the statement says NULLS FIRST or LAST itself.
QString OracleTranslator::orderBy(const OracleScope& scope)
{
    QString out = inOrder({takeText(), expectWord("BY")});
    out += orderItem(scope);
    while (atSymbol(",")) {
        out += takeText();
        out += orderItem(scope);
    }
    return out;
}

QString OracleTranslator::orderItem(const OracleScope& scope)
{
    QString out = condition(scope).full();
    bool descending = false;
    if (atWord("ASC") || atWord("DESC")) {
        descending = atWord("DESC");
        out += takeText();
    }
    // Copies NULLS and the word behind it; the statement's own choice stands.
    if (atWord("NULLS"))
        return out + inOrder({takeText(), takeText()});
    // For the values 1, null and 2, ascending order gives 1, 2, null and descending order null, 2,
    // 1, with null as the highest value both times.
    return out + (descending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
}

// Reads one or more expressions; an empty list is not accepted, since the first one is read
// unconditionally.
QString OracleTranslator::expressionList(const OracleScope& scope)
{
    QString out = condition(scope).full();
    while (atSymbol(",")) {
        out += takeText();
        out += condition(scope).full();
    }
    return out;
}

bool OracleTranslator::atAlias() const
{
    // Quoting makes any word usable as a name, even one that would otherwise open a clause.
    if (cur().kind == SqlTokenKind::QuotedIdentifier)
        return true;
    // In "FROM t WHERE" the word WHERE must not be taken for an alias of t, hence the list of
    // clause words.
    return cur().kind == SqlTokenKind::Word && !clauseWords().contains(cur().upper());
}

// Oracle folds unquoted names to upper case; a quoted alias keeps its spelling.
QString OracleTranslator::aliasName(const SqlToken& token) const
{
    return token.kind == SqlTokenKind::QuotedIdentifier ? unquoted(token) : token.text.toUpper();
}

} // namespace db
