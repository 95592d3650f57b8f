#include "db/oracle/OracleTranslator.h"

#include "db/DbError.h"
#include "db/oracle/OracleScope.h"
#include "db/oracle/SqlLexer.h"
#include "db/SqlParameterNames.h"
#include "db/sqlite/SqliteCatalog.h"

#include <QRegularExpression>
#include <QSet>

namespace db {

namespace {

// Words that end an expression or a name list, so they are never taken as aliases.
const QSet<QString>& clauseWords()
{
    static const QSet<QString> words{
        "FROM",  "WHERE",   "GROUP",   "ORDER",  "HAVING", "UNION", "MINUS",     "INTERSECT", "JOIN",
        "INNER", "LEFT",    "RIGHT",   "FULL",   "CROSS",  "NATURAL", "ON",      "USING",     "CONNECT",
        "START", "FOR",     "INTO",    "VALUES", "SET",    "AND",   "OR",        "NOT",       "THEN",
        "ELSE",  "END",     "WHEN",    "IS",     "IN",     "LIKE",  "BETWEEN",   "ASC",       "DESC",
        "NULLS", "WITHIN",  "OVER",    "PARTITION", "RETURNING", "WITH", "ESCAPE", "AS", "OUTER", "BY"};
    return words;
}

bool isNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Float;
}

QString unquoted(const SqlToken& token)
{
    if (token.kind != SqlTokenKind::QuotedIdentifier)
        return token.text;
    return token.text.mid(1, token.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

QString sqlLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

OracleFragment fragment(const QString& lead, const QString& body, FieldType type = FieldType::Unknown)
{
    OracleFragment f;
    f.lead = lead;
    f.body = body;
    f.type = type;
    return f;
}

// The type of a + b or a - b: days added to a date give a date, two dates give days.
FieldType additiveType(FieldType left, const QString& op, FieldType right)
{
    if (left == FieldType::DateTime && right == FieldType::DateTime)
        return op == QLatin1String("-") ? FieldType::Float : FieldType::Unknown;
    if (left == FieldType::DateTime && isNumeric(right))
        return FieldType::DateTime;
    if (op == QLatin1String("+") && isNumeric(left) && right == FieldType::DateTime)
        return FieldType::DateTime;
    if (isNumeric(left) && isNumeric(right))
        return left == FieldType::Integer && right == FieldType::Integer ? FieldType::Integer : FieldType::Float;
    return FieldType::Unknown;
}

// TO_CHAR and TRUNC formats tell dates from numbers by themselves: '09' or
// 'FM999G990D00' are number formats, 'MM' or 'DD/MM/YYYY' date formats.
std::optional<FieldType> kindOfFormat(const OracleFragment& format)
{
    if (format.type != FieldType::Text || !format.body.startsWith(QLatin1Char('\'')))
        return std::nullopt;
    static const QRegularExpression numberFormat(QStringLiteral("^'(FM)?[-+90.,DGSLC$ ]*(MI|PR)?'$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return numberFormat.match(format.body).hasMatch() ? FieldType::Float : FieldType::DateTime;
}

// Operands of + are evaluated in no fixed order; the elements of a braced list are
// evaluated in order, so consuming calls are joined through it.
QString inOrder(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& part : parts)
        out += part;
    return out;
}

QString joinArguments(const std::vector<OracleFragment>& args, size_t from = 0)
{
    QString out;
    for (size_t i = from; i < args.size(); ++i) {
        if (i > from)
            out += QLatin1Char(',');
        out += args[i].full();
    }
    return out;
}

} // namespace

OracleTranslator::OracleTranslator(const SqliteCatalog& catalog, const ParameterTypes* parameterTypes)
    : m_catalog(catalog), m_parameterTypes(parameterTypes)
{
}

SqliteTranslation OracleTranslator::translate(const QString& oracleSql)
{
    m_result.parameterNames = sqlParameterNames(oracleSql);
    if (translateSetRole(oracleSql))
        return m_result;
    m_tokens = SqlLexer::tokenize(oracleSql);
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
    if (token.kind != SqlTokenKind::End)
        ++m_pos;
    return f;
}

QString OracleTranslator::expectWord(const char* word)
{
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
    throw DbError(QStringLiteral("Oracle construct not supported on SQLite: %1").arg(construct), ErrorCategory::Syntax);
}

void OracleTranslator::unexpected() const
{
    if (cur().kind == SqlTokenKind::End)
        throw DbError(QStringLiteral("Oracle statement ends too early"), ErrorCategory::Syntax);
    throw DbError(QStringLiteral("Oracle construct not supported on SQLite: unexpected \"%1\"").arg(cur().text),
                  ErrorCategory::Syntax);
}

// --- statements -------------------------------------------------------------

QString OracleTranslator::statement()
{
    if (atWord("SELECT") || atWord("WITH") || atSymbol("(")) {
        OracleColumns columns;
        const QString sql = selectStatement(nullptr, &columns);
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
    if (atWord("COMMENT"))
        return commentStatement();
    if (atWord("COMMIT") || atWord("ROLLBACK")) {
        QString sql = takeText();
        if (atWord("WORK"))
            take();
        return sql;
    }
    if (cur().kind == SqlTokenKind::End)
        throw DbError(QStringLiteral("empty statement"), ErrorCategory::Syntax);
    unsupported(cur().upper());
}

// A statement may end with one ";" (as SQL*Plus writes it); nothing may follow.
QString OracleTranslator::finishStatement(const QString& sql)
{
    QString out = sql;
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
    take();
    while (!atWord("END")) {
        if (cur().kind == SqlTokenKind::End)
            unexpected();
        if (atWord("NULL") && peek().isSymbol(";")) {
            take();
        } else if (atWord("INSERT") || atWord("UPDATE") || atWord("DELETE")) {
            m_result.statements << statement();
        } else {
            m_result.statements << blockCall();
        }
        expectSymbol(";");
    }
    take();
    if (atName() && !atWord("END"))
        take();
    if (atSymbol(";"))
        take();
    if (atSymbol("/"))
        take();
    if (cur().kind != SqlTokenKind::End)
        unexpected();
    if (m_result.statements.isEmpty())
        m_result.statements << QStringLiteral("SELECT NULL WHERE 0");
}

QString OracleTranslator::blockCall()
{
    static const QSet<QString> plsql{"IF", "LOOP", "FOR", "WHILE", "DECLARE", "EXCEPTION", "RAISE", "RETURN",
                                     "COMMIT", "ROLLBACK", "EXECUTE", "SELECT", "OPEN", "FETCH", "CLOSE", "GOTO",
                                     "BEGIN", "CASE", "EXIT", "MERGE", "SAVEPOINT", "SET", "LOCK"};
    if (!atName() || plsql.contains(cur().upper()))
        unsupported(QStringLiteral("PL/SQL %1 in an anonymous block").arg(cur().upper()));
    const QString lead = cur().lead;
    QStringList parts{unquoted(cur())};
    take();
    while (atSymbol(".") && (peek().kind == SqlTokenKind::Word || peek().kind == SqlTokenKind::QuotedIdentifier)) {
        take();
        parts << unquoted(cur());
        take();
    }
    if (atSymbol(":="))
        unsupported(QStringLiteral("PL/SQL assignment in an anonymous block"));
    const QString name = SqliteCatalog::mapName(parts);
    const OracleScope none(m_catalog, nullptr);
    const QString args = atSymbol("(") ? callArguments(none) : QStringLiteral("()");
    return lead + QStringLiteral("SELECT ") + name + args;
}

// SET ROLE r IDENTIFIED BY p calls set_role(r, p). It is matched on the raw text so
// that the password never goes through the tokenizer's messages, and the translation
// is never cached.
bool OracleTranslator::translateSetRole(const QString& sql)
{
    static const QRegularExpression setRole(
        QStringLiteral("^\\s*SET\\s+ROLE\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$#]*)(?:\\s+IDENTIFIED\\s+BY\\s+(\"[^\"]*\"|\\S+?))?\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!sql.trimmed().startsWith(QLatin1String("SET"), Qt::CaseInsensitive))
        return false;
    const auto match = setRole.match(sql);
    if (!match.hasMatch()) {
        if (QRegularExpression(QStringLiteral("^\\s*SET\\s+ROLE\\b"), QRegularExpression::CaseInsensitiveOption).match(sql).hasMatch())
            unsupported(QStringLiteral("SET ROLE with several roles or options"));
        return false;
    }
    QString role = match.captured(1);
    role = role.startsWith(QLatin1Char('"')) ? role.mid(1, role.size() - 2) : role.toUpper();
    QString password = match.captured(2);
    if (password.startsWith(QLatin1Char('"')))
        password = password.mid(1, password.size() - 2);
    const QString passwordSql = match.captured(2).isEmpty() ? QStringLiteral("NULL") : sqlLiteral(password);
    m_result.statements << QStringLiteral("SELECT set_role(%1, %2)").arg(sqlLiteral(role), passwordSql);
    m_result.maskedText = QStringLiteral("SELECT set_role(%1, %2)")
                              .arg(sqlLiteral(role), match.captured(2).isEmpty() ? passwordSql : QStringLiteral("***"));
    m_result.cacheable = false;
    return true;
}

QString OracleTranslator::insertStatement()
{
    QString out = takeText();
    out += expectWord("INTO");
    OracleScope scope(m_catalog, nullptr);
    out += targetTable(scope);
    if (atSymbol("(")) {
        out += takeText();
        while (!atSymbol(")")) {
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
    QString table;
    QString out = tableReference(table);
    QString alias = table;
    if (atAlias() && !atWord("SET")) {
        const SqlToken token = cur();
        const OracleFragment a = take();
        alias = unquoted(token);
        out += a.lead + QStringLiteral("AS ") + a.body;
    }
    scope.addTable(alias, table);
    if (m_catalog.writesTakeSequenceValues(table))
        m_result.usesSequences = true;
    return out;
}

// A table or view name: schema.object is mapped when the schema is known.
QString OracleTranslator::tableReference(QString& mapped)
{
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
    const bool schemaQualified = parts.size() == 2 && m_catalog.isSchema(parts.first());
    mapped = schemaQualified || parts.size() == 1 ? SqliteCatalog::mapName(parts) : parts.join(QLatin1Char('.'));
    if (parts.size() == 1 && m_tokens[size_t(m_pos - 1)].kind == SqlTokenKind::QuotedIdentifier)
        return lead + m_tokens[size_t(m_pos - 1)].text;
    return lead + mapped;
}

// Comments on tables and columns document the Oracle schema; SQLite keeps none.
QString OracleTranslator::commentStatement()
{
    while (cur().kind != SqlTokenKind::End && !atSymbol(";"))
        take();
    return QStringLiteral("SELECT NULL WHERE 0");
}

// --- DDL ---------------------------------------------------------------------

QString OracleTranslator::createStatement()
{
    const QString lead = cur().lead;
    take();
    bool orReplace = false;
    if (atWord("OR")) {
        take();
        expectWord("REPLACE");
        orReplace = true;
    }
    if (atWord("FORCE") || atWord("NOFORCE"))
        take();
    m_result.changesSchema = true;
    const QString create = lead + QStringLiteral("CREATE");
    if (atWord("TABLE") && !orReplace)
        return create + createTable();
    if (atWord("VIEW"))
        return create + createView(orReplace);
    if ((atWord("INDEX") || atWord("UNIQUE")) && !orReplace)
        return create + createIndex();
    if (atWord("SEQUENCE") && !orReplace)
        return lead + createSequence();
    unsupported(QStringLiteral("CREATE %1%2").arg(orReplace ? QStringLiteral("OR REPLACE ") : QString(), cur().upper()));
}

// A schema-qualified object name of DDL: always schema.object, and the schema
// becomes known to the catalog once the statement has run.
QString OracleTranslator::ddlName()
{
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
    if (parts.size() > 2)
        unsupported(QStringLiteral("object name %1").arg(parts.join(QLatin1Char('.'))));
    if (parts.size() == 2 && !m_result.createdSchemas.contains(parts.first().toLower()))
        m_result.createdSchemas << parts.first().toLower();
    return lead + SqliteCatalog::mapName(parts);
}

QString OracleTranslator::createTable()
{
    QString out = inOrder({takeText(), ddlName()});
    if (atWord("AS"))
        return out + inOrder({takeText(), selectStatement(nullptr, nullptr)});
    out += expectSymbol("(");
    out += tableElements();
    out += expectSymbol(")");
    if (!atSymbol(";") && cur().kind != SqlTokenKind::End)
        unsupported(QStringLiteral("table option %1").arg(cur().upper()));
    return out;
}

// Column and constraint definitions pass as written (SQLite keeps the Oracle type
// names as declared types, which is how column types are read back); names after
// REFERENCES are mapped, DEFAULT and CHECK expressions translated.
QString OracleTranslator::tableElements()
{
    static const QSet<QString> physical{"TABLESPACE", "STORAGE", "ENABLE", "DISABLE", "NOVALIDATE", "USING",
                                        "ORGANIZATION", "PARTITION", "LOGGING", "NOLOGGING", "COMPRESS", "GENERATED",
                                        "IDENTITY", "DEFERRABLE", "INITIALLY", "VISIBLE", "INVISIBLE"};
    const OracleScope none(m_catalog, nullptr);
    QString out;
    int depth = 0;
    while (depth > 0 || !atSymbol(")")) {
        if (cur().kind == SqlTokenKind::End)
            unexpected();
        if (cur().kind == SqlTokenKind::Word && physical.contains(cur().upper()))
            unsupported(cur().upper());
        if (atWord("DEFAULT")) {
            out += takeText();
            const OracleFragment value = additive(none);
            out += value.lead + QLatin1Char('(') + value.body + QLatin1Char(')');
        } else if (atWord("CHECK")) {
            out += inOrder({takeText(), expectSymbol("("), condition(none).full(), expectSymbol(")")});
        } else if (atWord("REFERENCES")) {
            out += inOrder({takeText(), ddlName()});
        } else if ((atWord("BYTE") || atWord("CHAR")) && depth > 0) {
            take();  // VARCHAR2(40 BYTE): the length semantics do not matter to SQLite
        } else {
            if (atSymbol("("))
                ++depth;
            else if (atSymbol(")"))
                --depth;
            out += takeText();
        }
    }
    return out;
}

QString OracleTranslator::createView(bool orReplace)
{
    take();
    const QString name = ddlName();
    if (orReplace)
        m_result.statements << QStringLiteral("DROP VIEW IF EXISTS ") + name.trimmed();
    QString out = QStringLiteral(" VIEW") + name;
    if (atSymbol("(")) {
        while (!atSymbol(")")) {
            if (cur().kind == SqlTokenKind::End)
                unexpected();
            out += takeText();
        }
        out += takeText();
    }
    out += expectWord("AS");
    OracleColumns columns;
    out += selectStatement(nullptr, &columns);
    if (atWord("WITH"))
        unsupported(QStringLiteral("WITH %1 on a view").arg(peek().upper()));
    rememberViewColumns(name.trimmed(), columns);
    return out;
}

// SQLite declares no type for a computed view column (NVL(a.data, b.data)); the
// types the adapter worked out are kept in oracle_view_columns for the catalog.
void OracleTranslator::rememberViewColumns(const QString& view, const OracleColumns& columns)
{
    static const QHash<FieldType, QString> declarations{{FieldType::DateTime, "DATE"}, {FieldType::Integer, "INTEGER"},
                                                        {FieldType::Float, "NUMBER"}, {FieldType::Text, "VARCHAR2"},
                                                        {FieldType::Memo, "CLOB"}, {FieldType::Blob, "BLOB"}};
    m_result.statements << QStringLiteral("CREATE TABLE IF NOT EXISTS oracle_view_columns (view_name TEXT NOT NULL, "
                                          "column_name TEXT NOT NULL, column_type TEXT NOT NULL)")
                        << QStringLiteral("DELETE FROM oracle_view_columns WHERE view_name = %1").arg(sqlLiteral(view));
    if (!columns.known)
        return;
    for (int i = 0; i < columns.names.size(); ++i) {
        const QString declaration = declarations.value(columns.types[size_t(i)]);
        if (declaration.isEmpty())
            continue;
        m_result.statements << QStringLiteral("INSERT INTO oracle_view_columns VALUES (%1, %2, %3)")
                                   .arg(sqlLiteral(view), sqlLiteral(columns.names[i].toLower()), sqlLiteral(declaration));
    }
}

QString OracleTranslator::createIndex()
{
    QString out;
    if (atWord("UNIQUE"))
        out += takeText();
    out += inOrder({expectWord("INDEX"), ddlName(), expectWord("ON"), ddlName()});
    out += expectSymbol("(");
    OracleScope scope(m_catalog, nullptr);
    for (;;) {
        out += condition(scope).full();
        if (atWord("ASC") || atWord("DESC"))
            out += takeText();
        if (!atSymbol(","))
            break;
        out += takeText();
    }
    out += expectSymbol(")");
    if (!atSymbol(";") && cur().kind != SqlTokenKind::End)
        unsupported(QStringLiteral("index option %1").arg(cur().upper()));
    return out;
}

// Sequences live in the table oracle_sequences (one row each); NEXTVAL and CURRVAL
// are functions over it.
QString OracleTranslator::createSequence()
{
    take();
    const QString name = ddlName().trimmed();
    QString start = QStringLiteral("1");
    QString increment = QStringLiteral("1");
    while (atName()) {
        const QString option = cur().upper();
        take();
        if (option == QLatin1String("START")) {
            expectWord("WITH");
            start = sequenceNumber();
        } else if (option == QLatin1String("INCREMENT")) {
            expectWord("BY");
            increment = sequenceNumber();
        } else if (option == QLatin1String("MINVALUE") || option == QLatin1String("MAXVALUE") || option == QLatin1String("CACHE")) {
            sequenceNumber();
        } else if (!QSet<QString>{"NOMINVALUE", "NOMAXVALUE", "NOCACHE", "NOCYCLE", "ORDER", "NOORDER"}.contains(option)) {
            unsupported(QStringLiteral("sequence option %1").arg(option));
        }
    }
    m_result.statements << QStringLiteral(
        "CREATE TABLE IF NOT EXISTS oracle_sequences (name TEXT PRIMARY KEY, next_value INTEGER NOT NULL, "
        "increment INTEGER NOT NULL)");
    return QStringLiteral("INSERT INTO oracle_sequences (name, next_value, increment) VALUES (%1, %2, %3)")
        .arg(sqlLiteral(name), start, increment);
}

QString OracleTranslator::sequenceNumber()
{
    QString sign;
    if (atSymbol("-"))
        sign = take().body;
    if (cur().kind != SqlTokenKind::Number)
        unexpected();
    return sign + take().body;
}

QString OracleTranslator::dropStatement()
{
    const QString lead = cur().lead;
    take();
    m_result.changesSchema = true;
    const QString kind = cur().upper();
    if (kind == QLatin1String("SEQUENCE")) {
        take();
        const QString name = ddlName().trimmed();
        return lead + QStringLiteral("DELETE FROM oracle_sequences WHERE name = ") + sqlLiteral(name);
    }
    if (kind != QLatin1String("TABLE") && kind != QLatin1String("VIEW") && kind != QLatin1String("INDEX"))
        unsupported(QStringLiteral("DROP %1").arg(kind));
    QString out = lead + QStringLiteral("DROP ") + kind;
    take();
    out += ddlName();
    if (atWord("CASCADE")) {
        take();
        expectWord("CONSTRAINTS");
    }
    if (atWord("PURGE"))
        take();
    return out;
}

// --- queries -------------------------------------------------------------------

QString OracleTranslator::selectStatement(const OracleScope* outer, OracleColumns* columns)
{
    if (atWord("WITH"))
        unsupported(QStringLiteral("WITH (common table expressions)"));
    QString out = queryTerm(outer, columns);
    while (atWord("UNION") || atWord("MINUS") || atWord("INTERSECT")) {
        if (atWord("MINUS"))
            out += take().lead + QStringLiteral("EXCEPT");
        else
            out += takeText();
        if (atWord("ALL"))
            out += takeText();
        OracleColumns ignored;
        out += queryTerm(outer, &ignored);
    }
    return out;
}

// SQLite takes no parentheses around the members of a compound select; a
// parenthesised member becomes a sub-select.
QString OracleTranslator::queryTerm(const OracleScope* outer, OracleColumns* columns)
{
    if (atSymbol("(")) {
        const QString open = take().lead;
        const QString inner = selectStatement(outer, columns);
        const QString close = expectSymbol(")");
        return open + QStringLiteral("SELECT * FROM (") + inner + close;
    }
    return queryBlock(outer, columns);
}

// The FROM clause is read before the select list, so that the list's expressions
// know the types of the columns they use; the text is put back in its order.
QString OracleTranslator::queryBlock(const OracleScope* outer, OracleColumns* columns)
{
    QString out = expectWord("SELECT");
    if (atWord("DISTINCT") || atWord("ALL"))
        out += takeText();
    else if (atWord("UNIQUE"))
        out += take().lead + QStringLiteral("DISTINCT");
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
    m_pos = listStart;
    OracleColumns local;
    out += selectList(scope, columns ? columns : &local, fromPos);
    if (afterFrom >= 0) {
        out += from;
        m_pos = afterFrom;
    }
    if (atWord("WHERE"))
        out += inOrder({takeText(), condition(scope).full()});
    if (atWord("CONNECT") || atWord("START"))
        unsupported(QStringLiteral("CONNECT BY"));
    if (atWord("GROUP"))
        out += inOrder({takeText(), expectWord("BY"), expressionList(scope)});
    if (atWord("HAVING"))
        out += inOrder({takeText(), condition(scope).full()});
    if (atWord("ORDER"))
        out += orderBy(scope);
    if (atWord("FOR"))
        unsupported(QStringLiteral("FOR UPDATE"));
    return out;
}

// Position of a clause keyword of this query block (outside parentheses), or -1.
int OracleTranslator::clausePosition(const char* keyword) const
{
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
    if (end >= 0 && m_pos != end)
        unexpected();
    return out;
}

QString OracleTranslator::selectItem(const OracleScope& scope, OracleColumns& columns)
{
    if (atSymbol("*")) {
        scope.expandStar({}, columns);
        return takeText();
    }
    if (atName() && peek().isSymbol(".") && peek(2).isSymbol("*")) {
        const QString qualifier = unquoted(cur());
        scope.expandStar(qualifier, columns);
        return inOrder({takeText(), takeText(), takeText()});
    }
    const OracleFragment value = condition(scope);
    QString out = value.full();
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
            while (!atWord("JOIN"))
                out += takeText();
            out += inOrder({takeText(), fromItem(scope, outer)});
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
        out += selectStatement(outer, &columns);
        out += expectSymbol(")");
        subSelect = true;
    } else {
        QString table;
        out += tableReference(table);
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
        alias = unquoted(cur());
        out += takeText();
    }
    if (subSelect)
        scope.addSubSelect(alias, columns);
    return out;
}

bool OracleTranslator::atJoin() const
{
    static const QSet<QString> joinWords{"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL"};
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
    if (atWord("NULLS"))
        return out + inOrder({takeText(), takeText()});
    return out + (descending ? QStringLiteral(" NULLS FIRST") : QStringLiteral(" NULLS LAST"));
}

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
    if (cur().kind == SqlTokenKind::QuotedIdentifier)
        return true;
    return cur().kind == SqlTokenKind::Word && !clauseWords().contains(cur().upper());
}

// Oracle folds unquoted names to upper case; a quoted alias keeps its spelling.
QString OracleTranslator::aliasName(const SqlToken& token) const
{
    return token.kind == SqlTokenKind::QuotedIdentifier ? unquoted(token) : token.text.toUpper();
}

// --- expressions ------------------------------------------------------------------

OracleFragment OracleTranslator::condition(const OracleScope& scope)
{
    OracleFragment left = conjunction(scope);
    while (atWord("OR")) {
        left.body += inOrder({takeText(), conjunction(scope).full()});
        left.type = FieldType::Integer;
        left.columnName.clear();
    }
    return left;
}

OracleFragment OracleTranslator::conjunction(const OracleScope& scope)
{
    OracleFragment left = negation(scope);
    while (atWord("AND")) {
        left.body += inOrder({takeText(), negation(scope).full()});
        left.type = FieldType::Integer;
        left.columnName.clear();
    }
    return left;
}

OracleFragment OracleTranslator::negation(const OracleScope& scope)
{
    if (!atWord("NOT"))
        return comparison(scope);
    const OracleFragment word = take();
    return fragment(word.lead, word.body + negation(scope).full(), FieldType::Integer);
}

OracleFragment OracleTranslator::comparison(const OracleScope& scope)
{
    OracleFragment left = additive(scope);
    const QString tail = predicateTail(scope);
    if (!tail.isEmpty()) {
        left.body += tail;
        left.type = FieldType::Integer;
        left.columnName.clear();
    }
    return left;
}

// What may follow an operand to make a condition: a comparison, IS [NOT] NULL,
// [NOT] IN, [NOT] BETWEEN, [NOT] LIKE. Empty when none follows.
QString OracleTranslator::predicateTail(const OracleScope& scope)
{
    static const QSet<QString> comparisons{"=", "<>", "!=", "<", ">", "<=", ">="};
    if (cur().kind == SqlTokenKind::Symbol && comparisons.contains(cur().text)) {
        QString out = takeText();
        if (atWord("ANY") || atWord("ALL") || atWord("SOME"))
            unsupported(QStringLiteral("comparison with %1").arg(cur().upper()));
        return out + additive(scope).full();
    }
    if (atSymbol("^="))
        return inOrder({take().lead, QStringLiteral("<>"), additive(scope).full()});
    if (atWord("IS")) {
        QString out = takeText();
        if (atWord("NOT"))
            out += takeText();
        return out + expectWord("NULL");
    }
    QString out;
    if (atWord("NOT") && (peek().isWord("IN") || peek().isWord("BETWEEN") || peek().isWord("LIKE")))
        out += takeText();
    if (atWord("IN"))
        return out + inOrder({takeText(), inList(scope)});
    if (atWord("BETWEEN")) {
        out += inOrder({takeText(), additive(scope).full()});
        return out + inOrder({expectWord("AND"), additive(scope).full()});
    }
    if (atWord("LIKE")) {
        out += inOrder({takeText(), additive(scope).full()});
        if (atWord("ESCAPE"))
            out += inOrder({takeText(), additive(scope).full()});
        return out;
    }
    if (!out.isEmpty())
        unexpected();
    return {};
}

QString OracleTranslator::inList(const OracleScope& scope)
{
    QString out = expectSymbol("(");
    if (atWord("SELECT") || atWord("WITH"))
        out += selectStatement(&scope, nullptr);
    else
        out += expressionList(scope);
    return out + expectSymbol(")");
}

// + - and || share one precedence and group from the left, as in Oracle. A run of
// || becomes one oracle_concat call, which skips nulls as Oracle's || does.
OracleFragment OracleTranslator::additive(const OracleScope& scope)
{
    OracleFragment acc = multiplicative(scope);
    QStringList concat;
    auto finishConcat = [&] {
        if (concat.isEmpty())
            return;
        acc.body = QStringLiteral("oracle_concat(") + concat.join(QString()) + QLatin1Char(')');
        acc.type = FieldType::Text;
        acc.columnName.clear();
        concat.clear();
    };
    for (;;) {
        if (atSymbol("||")) {
            if (concat.isEmpty())
                concat << concatOperand(fragment({}, acc.body, acc.type));
            const QString opLead = take().lead;
            concat << opLead + QLatin1Char(',') + concatOperand(multiplicative(scope));
        } else if (atSymbol("+") || atSymbol("-")) {
            finishConcat();
            const OracleFragment op = take();
            const OracleFragment right = multiplicative(scope);
            acc.type = additiveType(acc.type, op.body, right.type);
            acc.fromUnboundParameter = acc.fromUnboundParameter || right.fromUnboundParameter;
            acc.body += op.full() + right.full();
            acc.columnName.clear();
        } else {
            finishConcat();
            return acc;
        }
    }
}

// A date joined to text is shown as Oracle's session date format would show it.
QString OracleTranslator::concatOperand(const OracleFragment& operand) const
{
    if (operand.type == FieldType::DateTime)
        return operand.lead + QStringLiteral("oracle_to_char_date(") + operand.body + QStringLiteral(", NULL)");
    return operand.full();
}

OracleFragment OracleTranslator::multiplicative(const OracleScope& scope)
{
    OracleFragment acc = unary(scope);
    while (atSymbol("*") || atSymbol("/")) {
        const OracleFragment op = take();
        const OracleFragment right = unary(scope);
        const bool whole = acc.type == FieldType::Integer && right.type == FieldType::Integer && op.body == QLatin1String("*");
        acc.type = whole ? FieldType::Integer : FieldType::Float;
        acc.body += op.full() + right.full();
        acc.columnName.clear();
    }
    return acc;
}

OracleFragment OracleTranslator::unary(const OracleScope& scope)
{
    if (atSymbol("-") || atSymbol("+")) {
        const OracleFragment op = take();
        OracleFragment operand = unary(scope);
        return fragment(op.lead, op.body + operand.full(), operand.type);
    }
    if (atWord("PRIOR"))
        unsupported(QStringLiteral("PRIOR"));
    return primary(scope);
}

OracleFragment OracleTranslator::primary(const OracleScope& scope)
{
    const SqlToken& token = cur();
    switch (token.kind) {
    case SqlTokenKind::Number: {
        const bool whole = !token.text.contains(QLatin1Char('.')) && !token.text.contains(QLatin1Char('e'), Qt::CaseInsensitive);
        OracleFragment f = take();
        f.type = whole ? FieldType::Integer : FieldType::Float;
        return f;
    }
    case SqlTokenKind::String: {
        OracleFragment f = take();
        // Oracle has no empty string: '' is null.
        if (f.body == QLatin1String("''")) {
            f.body = QStringLiteral("NULL");
            f.isNullLiteral = true;
        } else {
            f.type = FieldType::Text;
        }
        return f;
    }
    case SqlTokenKind::Parameter:
        return parameter();
    case SqlTokenKind::Symbol:
        if (atSymbol("("))
            return parenthesized(scope);
        unexpected();
    case SqlTokenKind::QuotedIdentifier:
        return nameOrCall(scope);
    case SqlTokenKind::Word:
        break;
    case SqlTokenKind::End:
        unexpected();
    }
    const QString word = token.upper();
    const bool dotted = peek().isSymbol(".");
    if (word == QLatin1String("NULL")) {
        OracleFragment f = take();
        f.isNullLiteral = true;
        return f;
    }
    if (word == QLatin1String("CASE"))
        return caseExpression(scope);
    if (word == QLatin1String("EXISTS")) {
        const QString exists = takeText();
        return fragment({}, exists + inList(scope), FieldType::Integer);
    }
    if (word == QLatin1String("CAST") && peek().isSymbol("("))
        return castExpression(scope);
    if (word == QLatin1String("EXTRACT") && peek().isSymbol("("))
        return extractExpression(scope);
    if (!dotted && !peek().isSymbol("(")) {
        if (word == QLatin1String("SYSDATE")) {
            OracleFragment f = fragment(take().lead, QStringLiteral("julianday('now','localtime')"), FieldType::DateTime);
            f.columnName = QStringLiteral("SYSDATE");
            return f;
        }
        if (word == QLatin1String("USER")) {
            OracleFragment f = fragment(take().lead, QStringLiteral("oracle_user()"), FieldType::Text);
            f.columnName = QStringLiteral("USER");
            return f;
        }
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL") || word == QLatin1String("SYSTIMESTAMP"))
            unsupported(word);
    }
    return nameOrCall(scope);
}

OracleFragment OracleTranslator::parameter()
{
    const SqlToken token = cur();
    OracleFragment f = take();
    f.body = QLatin1Char(':') + token.text;
    if (m_parameterTypes)
        f.type = m_parameterTypes->value(token.text.toLower(), FieldType::Unknown);
    else
        f.fromUnboundParameter = true;
    return f;
}

OracleFragment OracleTranslator::parenthesized(const OracleScope& scope)
{
    const OracleFragment open = take();
    if (atSymbol("+") && peek().isSymbol(")"))
        unsupported(QStringLiteral("(+) outer join"));
    if (atWord("SELECT") || atWord("WITH")) {
        OracleColumns columns;
        const QString inner = selectStatement(&scope, &columns);
        const FieldType type = columns.types.empty() ? FieldType::Unknown : columns.types.front();
        return fragment(open.lead, open.body + inner + expectSymbol(")"), type);
    }
    OracleFragment inner = condition(scope);
    QString body = open.body + inner.full();
    while (atSymbol(",")) {
        body += inOrder({takeText(), condition(scope).full()});
        inner.type = FieldType::Unknown;
    }
    body += expectSymbol(")");
    OracleFragment f = fragment(open.lead, body, inner.type);
    f.fromUnboundParameter = inner.fromUnboundParameter;
    return f;
}

OracleFragment OracleTranslator::caseExpression(const OracleScope& scope)
{
    const OracleFragment head = take();
    QString body = head.body;
    if (!atWord("WHEN"))
        body += condition(scope).full();
    FieldType type = FieldType::Unknown;
    while (atWord("WHEN")) {
        body += inOrder({takeText(), condition(scope).full()});
        body += expectWord("THEN");
        const OracleFragment result = condition(scope);
        if (type == FieldType::Unknown)
            type = result.type;
        body += result.full();
    }
    if (atWord("ELSE")) {
        body += takeText();
        const OracleFragment result = condition(scope);
        if (type == FieldType::Unknown)
            type = result.type;
        body += result.full();
    }
    body += expectWord("END");
    return fragment(head.lead, body, type);
}

OracleFragment OracleTranslator::castExpression(const OracleScope& scope)
{
    const OracleFragment head = take();
    QString body = head.body + inOrder({expectSymbol("("), condition(scope).full(), expectWord("AS")});
    const QString type = cur().upper();
    take();
    if (atSymbol("(")) {
        while (!atSymbol(")") && cur().kind != SqlTokenKind::End)
            take();
        expectSymbol(")");
    }
    FieldType fieldType;
    if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR")) {
        body += QStringLiteral(" TEXT");
        fieldType = FieldType::Text;
    } else if (type == QLatin1String("NUMBER") || type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        body += QStringLiteral(" NUMERIC");
        fieldType = FieldType::Float;
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT")) {
        body += QStringLiteral(" INTEGER");
        fieldType = FieldType::Integer;
    } else {
        unsupported(QStringLiteral("CAST AS %1").arg(type));
    }
    return fragment(head.lead, body + expectSymbol(")"), fieldType);
}

// EXTRACT(YEAR FROM d): SQLite's strftime reads Julian day numbers.
OracleFragment OracleTranslator::extractExpression(const OracleScope& scope)
{
    const QString lead = take().lead;
    expectSymbol("(");
    const QString field = cur().upper();
    static const QHash<QString, QString> formats{{"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}};
    if (!formats.contains(field))
        unsupported(QStringLiteral("EXTRACT(%1)").arg(field));
    take();
    expectWord("FROM");
    const OracleFragment value = additive(scope);
    expectSymbol(")");
    return fragment(lead, QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(formats.value(field), value.body),
                    FieldType::Integer);
}

// A name, a dotted name or a call: columns (alias.column), schema members
// (schema.table.column, schema.function, schema.package.function, with or without
// arguments), sequences (seq.NEXTVAL) and functions.
OracleFragment OracleTranslator::nameOrCall(const OracleScope& scope)
{
    std::vector<SqlToken> tokens{cur()};
    const OracleFragment first = take();
    while (atSymbol(".") && (peek().kind == SqlTokenKind::Word || peek().kind == SqlTokenKind::QuotedIdentifier)) {
        take();
        tokens.push_back(cur());
        take();
    }
    QStringList parts;
    for (const SqlToken& token : tokens)
        parts << unquoted(token);
    if (atSymbol("(") && peek().isSymbol("+"))
        unsupported(QStringLiteral("(+) outer join"));
    const QString last = parts.last().toUpper();
    if (parts.size() >= 2 && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")))
        return sequenceValue(parts, first);
    if (parts.size() >= 2 && m_catalog.isSchema(parts.first()) && !scope.hasAlias(parts.first()))
        return schemaMember(parts, first, scope);
    if (parts.size() == 1) {
        if (atSymbol("("))
            return functionCall(last, first, scope);
        const QString mapped = SqliteCatalog::mapName(parts);
        if (tokens[0].kind == SqlTokenKind::Word && m_catalog.isFunction(mapped))
            return fragment(first.lead, mapped + QStringLiteral("()"));
        OracleFragment f = fragment(first.lead, tokens[0].text, scope.columnType({}, parts[0]));
        f.columnName = aliasName(tokens[0]);
        return f;
    }
    if (parts.size() == 2) {
        if (atSymbol("("))
            return fragment(first.lead, SqliteCatalog::mapName(parts) + callArguments(scope));
        const QString qualifier = scope.sqliteQualifier(parts[0]);
        OracleFragment f = fragment(first.lead, (qualifier.isEmpty() ? tokens[0].text : qualifier) + QLatin1Char('.') + tokens[1].text,
                                    scope.columnType(parts[0], parts[1]));
        f.columnName = aliasName(tokens[1]);
        return f;
    }
    unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
}

// Oracle calls a function without arguments without parentheses
// ("TALVO.PKG_TALVO.GET_EMPRESA"); SQLite needs them.
OracleFragment OracleTranslator::schemaMember(const QStringList& parts, const OracleFragment& first, const OracleScope& scope)
{
    const QString mapped = SqliteCatalog::mapName(parts);
    if (parts.size() > 3)
        unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
    if (atSymbol("("))
        return fragment(first.lead, mapped + callArguments(scope));
    if (m_catalog.isFunction(mapped))
        return fragment(first.lead, mapped + QStringLiteral("()"));
    if (parts.size() == 2)
        return fragment(first.lead, mapped);
    const QString table = SqliteCatalog::mapName(parts.mid(0, 2));
    OracleFragment f = fragment(first.lead, table + QLatin1Char('.') + parts[2],
                                m_catalog.columnType(table, parts[2]).value_or(FieldType::Unknown));
    f.columnName = parts[2].toUpper();
    return f;
}

OracleFragment OracleTranslator::sequenceValue(const QStringList& parts, const OracleFragment& first)
{
    if (parts.size() > 3)
        unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
    const QString sequence = SqliteCatalog::mapName(parts.mid(0, parts.size() - 1));
    const bool next = parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0;
    const QString function = next ? QStringLiteral("oracle_nextval") : QStringLiteral("oracle_currval");
    m_result.usesSequences = m_result.usesSequences || next;
    OracleFragment f = fragment(first.lead, function + QLatin1Char('(') + sqlLiteral(sequence) + QLatin1Char(')'), FieldType::Integer);
    f.columnName = parts.last().toUpper();
    return f;
}

OracleFragment OracleTranslator::functionCall(const QString& name, const OracleFragment& nameToken, const OracleScope& scope)
{
    std::vector<OracleFragment> args = arguments(scope);
    OracleFragment f = knownFunction(name, nameToken, args, scope);
    static const QSet<QString> analytic{"COUNT", "SUM", "AVG", "MIN", "MAX", "ROW_NUMBER", "RANK", "DENSE_RANK"};
    if (atWord("OVER") && analytic.contains(name))
        f.body += overClause(scope);
    else if (analytic.contains(name) && name.endsWith(QLatin1String("RANK")) && !f.body.contains(QLatin1String("OVER")))
        unsupported(QStringLiteral("%1 without OVER").arg(name));
    if (atWord("KEEP"))
        unsupported(QStringLiteral("KEEP (DENSE_RANK ...)"));
    return f;
}

std::vector<OracleFragment> OracleTranslator::arguments(const OracleScope& scope)
{
    std::vector<OracleFragment> args;
    expectSymbol("(");
    if (atSymbol(")")) {
        take();
        return args;
    }
    for (;;) {
        OracleFragment arg;
        if (atSymbol("*")) {
            arg = take();
        } else {
            QString prefix;
            if (atWord("DISTINCT") || atWord("ALL"))
                prefix = takeText();
            arg = condition(scope);
            arg.lead = prefix + arg.lead;
        }
        if (atSymbol("=>"))
            unsupported(QStringLiteral("named argument (=>)"));
        args.push_back(arg);
        if (!atSymbol(","))
            break;
        take();
    }
    if (!atSymbol(")"))
        unexpected();
    args.back().body += take().lead;  // a comment before ")" stays
    return args;
}

QString OracleTranslator::callArguments(const OracleScope& scope)
{
    return QLatin1Char('(') + joinArguments(arguments(scope)) + QLatin1Char(')');
}

QString OracleTranslator::overClause(const OracleScope& scope)
{
    QString out = inOrder({takeText(), expectSymbol("(")});
    if (atWord("PARTITION"))
        out += inOrder({takeText(), expectWord("BY"), expressionList(scope)});
    if (atWord("ORDER"))
        out += orderBy(scope);
    if (atWord("ROWS") || atWord("RANGE"))
        unsupported(QStringLiteral("window frame (ROWS/RANGE)"));
    return out + expectSymbol(")");
}

OracleFragment OracleTranslator::knownFunction(const QString& name, const OracleFragment& head,
                                               std::vector<OracleFragment>& args, const OracleScope& scope)
{
    const auto requireArgs = [&](size_t least, size_t most) {
        if (args.size() < least || args.size() > most)
            unsupported(QStringLiteral("%1 with %2 arguments").arg(name).arg(args.size()));
    };
    const auto call = [&](const QString& function, FieldType type) {
        return fragment(head.lead, function + QLatin1Char('(') + joinArguments(args) + QLatin1Char(')'), type);
    };
    const FieldType firstType = args.empty() ? FieldType::Unknown : args[0].type;
    const auto firstKnown = [&] {
        for (const OracleFragment& arg : args) {
            if (arg.type != FieldType::Unknown)
                return arg.type;
        }
        return FieldType::Unknown;
    };
    static const QHash<QString, QString> renamed{
        {"NVL", "ifnull"},          {"COALESCE", "coalesce"},      {"TO_NUMBER", "oracle_to_number"},
        {"ADD_MONTHS", "oracle_add_months"}, {"LAST_DAY", "oracle_last_day"}, {"MONTHS_BETWEEN", "oracle_months_between"},
        {"RPAD", "oracle_rpad"},    {"LPAD", "oracle_lpad"},       {"SUBSTR", "oracle_substr"},
        {"LENGTH", "length"},       {"UPPER", "upper"},            {"LOWER", "lower"},
        {"TRIM", "trim"},           {"LTRIM", "ltrim"},            {"RTRIM", "rtrim"},
        {"ABS", "abs"},             {"MOD", "oracle_mod"},         {"GREATEST", "max"},
        {"LEAST", "min"},           {"CHR", "char"},               {"ASCII", "unicode"},
        {"NULLIF", "nullif"},       {"COUNT", "count"},            {"SUM", "sum"},
        {"AVG", "avg"},             {"MIN", "min"},                {"MAX", "max"},
        {"ROW_NUMBER", "row_number"}, {"RANK", "rank"},            {"DENSE_RANK", "dense_rank"},
        {"INSTR", "instr"},         {"SIGN", "sign"},              {"FLOOR", "floor"},
        {"CEIL", "ceil"},           {"POWER", "power"},            {"SQRT", "sqrt"},
        {"INITCAP", "oracle_initcap"}};
    static const QHash<QString, FieldType> fixedType{
        {"TO_NUMBER", FieldType::Float},     {"ADD_MONTHS", FieldType::DateTime}, {"LAST_DAY", FieldType::DateTime},
        {"MONTHS_BETWEEN", FieldType::Float}, {"RPAD", FieldType::Text},          {"LPAD", FieldType::Text},
        {"SUBSTR", FieldType::Text},         {"LENGTH", FieldType::Integer},      {"UPPER", FieldType::Text},
        {"LOWER", FieldType::Text},          {"TRIM", FieldType::Text},           {"LTRIM", FieldType::Text},
        {"RTRIM", FieldType::Text},          {"CHR", FieldType::Text},            {"ASCII", FieldType::Integer},
        {"COUNT", FieldType::Integer},       {"AVG", FieldType::Float},           {"ROW_NUMBER", FieldType::Integer},
        {"RANK", FieldType::Integer},        {"DENSE_RANK", FieldType::Integer},  {"INSTR", FieldType::Integer},
        {"SIGN", FieldType::Integer},        {"FLOOR", FieldType::Integer},       {"CEIL", FieldType::Integer},
        {"POWER", FieldType::Float},         {"SQRT", FieldType::Float},          {"INITCAP", FieldType::Text}};

    if (name == QLatin1String("DECODE"))
        return decode(head, args);
    if (name == QLatin1String("LISTAGG"))
        return listagg(head, args, scope);
    if (name == QLatin1String("NVL2")) {
        requireArgs(3, 3);
        return fragment(head.lead, QStringLiteral("CASE WHEN (%1) IS NOT NULL THEN %2 ELSE %3 END")
                                       .arg(args[0].full(), args[1].full(), args[2].full()),
                        args[1].type != FieldType::Unknown ? args[1].type : args[2].type);
    }
    if (name == QLatin1String("TRUNC")) {
        requireArgs(1, 2);
        OracleFragment f = typedByArgument("TRUNC", "oracle_trunc_date", "oracle_trunc_number", head, args);
        if (f.type != FieldType::DateTime)
            f.type = args.size() == 1 ? FieldType::Integer : FieldType::Float;
        return f;
    }
    if (name == QLatin1String("TO_CHAR")) {
        requireArgs(1, 2);
        if (args.size() == 1 && (firstType == FieldType::Text || firstType == FieldType::Memo))
            return fragment(head.lead, args[0].body, FieldType::Text);
        if (args.size() == 1)
            args.push_back(fragment(QStringLiteral(" "), QStringLiteral("NULL")));
        OracleFragment f = typedByArgument("TO_CHAR", "oracle_to_char_date", "oracle_to_char_number", head, args);
        f.type = FieldType::Text;
        return f;
    }
    if (name == QLatin1String("TO_DATE")) {
        requireArgs(1, 2);
        if (firstType == FieldType::DateTime && args.size() == 1)
            return fragment(head.lead, args[0].body, FieldType::DateTime);
        return call(QStringLiteral("oracle_to_date"), FieldType::DateTime);
    }
    if (name == QLatin1String("ROUND")) {
        requireArgs(1, 2);
        if (firstType == FieldType::DateTime)
            unsupported(QStringLiteral("ROUND of a date"));
        return call(QStringLiteral("round"), args.size() == 1 ? FieldType::Integer : FieldType::Float);
    }
    if (name == QLatin1String("REPLACE")) {
        requireArgs(2, 3);
        const QString with = args.size() == 3 ? QStringLiteral("ifnull(%1,'')").arg(args[2].full()) : QStringLiteral("''");
        return fragment(head.lead, QStringLiteral("replace(%1,%2,%3)").arg(args[0].full(), args[1].full(), with), FieldType::Text);
    }
    if (name == QLatin1String("INSTR"))
        requireArgs(2, 2);
    if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST"))
        requireArgs(2, 255);
    if (renamed.contains(name)) {
        FieldType type = fixedType.value(name, FieldType::Unknown);
        if (!fixedType.contains(name))
            type = name == QLatin1String("SUM") && firstType != FieldType::Integer && firstType != FieldType::Unknown
                       ? FieldType::Float
                       : firstKnown();
        return call(renamed.value(name), type);
    }
    const QString mapped = name.toLower();
    if (m_catalog.isFunction(mapped))
        return call(mapped, FieldType::Unknown);
    unsupported(QStringLiteral("function %1").arg(name));
}

// DECODE compares as Oracle does: a null search value matches a null (IS).
OracleFragment OracleTranslator::decode(const OracleFragment& head, std::vector<OracleFragment>& args)
{
    if (args.size() < 3)
        unsupported(QStringLiteral("DECODE with %1 arguments").arg(args.size()));
    const QString subject = args[0].full();
    QString body = QStringLiteral("CASE");
    FieldType type = FieldType::Unknown;
    size_t i = 1;
    for (; i + 1 < args.size(); i += 2) {
        body += QStringLiteral(" WHEN (%1) IS (%2) THEN %3").arg(subject, args[i].full(), args[i + 1].full());
        if (type == FieldType::Unknown)
            type = args[i + 1].type;
    }
    if (i < args.size()) {
        body += QStringLiteral(" ELSE ") + args[i].full();
        if (type == FieldType::Unknown)
            type = args[i].type;
    }
    return fragment(head.lead, body + QStringLiteral(" END"), type);
}

// LISTAGG(x, sep) WITHIN GROUP (ORDER BY k [DESC], ...) becomes the aggregate
// oracle_listagg(x, sep, k, 'A'|'D', ...), which orders the values itself.
OracleFragment OracleTranslator::listagg(const OracleFragment& head, std::vector<OracleFragment>& args, const OracleScope& scope)
{
    if (args.empty() || args.size() > 2)
        unsupported(QStringLiteral("LISTAGG with %1 arguments").arg(args.size()));
    QString body = QStringLiteral("oracle_listagg(") + args[0].full() + QLatin1Char(',')
                   + (args.size() == 2 ? args[1].full() : QStringLiteral("NULL"));
    if (!atWord("WITHIN"))
        unsupported(QStringLiteral("LISTAGG without WITHIN GROUP"));
    take();
    expectWord("GROUP");
    expectSymbol("(");
    expectWord("ORDER");
    expectWord("BY");
    for (;;) {
        body += QLatin1Char(',') + condition(scope).full();
        bool descending = false;
        if (atWord("ASC") || atWord("DESC")) {
            descending = atWord("DESC");
            take();
        }
        if (atWord("NULLS"))
            unsupported(QStringLiteral("NULLS FIRST/LAST in LISTAGG"));
        body += descending ? QStringLiteral(",'D'") : QStringLiteral(",'A'");
        if (!atSymbol(","))
            break;
        take();
    }
    expectSymbol(")");
    if (atWord("OVER"))
        unsupported(QStringLiteral("LISTAGG ... OVER"));
    return fragment(head.lead, body + QLatin1Char(')'), FieldType::Text);
}

OracleFragment OracleTranslator::typedByArgument(const char* construct, const char* dateFunction,
                                                 const char* numberFunction, const OracleFragment& head,
                                                 std::vector<OracleFragment>& args)
{
    const FieldType kind = argumentKind(construct, args);
    const QString function = QLatin1String(kind == FieldType::DateTime ? dateFunction : numberFunction);
    return fragment(head.lead, function + QLatin1Char('(') + joinArguments(args) + QLatin1Char(')'), kind);
}

// Dates are Julian day numbers in SQLite, so whether TRUNC or TO_CHAR works on a
// date or a number must be known here: from the argument's type, or from the format.
FieldType OracleTranslator::argumentKind(const char* construct, std::vector<OracleFragment>& args)
{
    const OracleFragment& value = args[0];
    if (value.type == FieldType::DateTime)
        return FieldType::DateTime;
    if (isNumeric(value.type))
        return FieldType::Float;
    if (args.size() > 1) {
        if (const auto kind = kindOfFormat(args[1]))
            return *kind;
    }
    if (value.isNullLiteral)
        return FieldType::Float;
    if (value.fromUnboundParameter) {
        m_result.dependsOnParameterTypes = true;
        return FieldType::Float;
    }
    unsupported(QStringLiteral("%1 of %2, whose type (date or number) is unknown").arg(QLatin1String(construct), value.body.trimmed()));
}

} // namespace db
