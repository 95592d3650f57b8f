// OracleTranslator: CREATE, DROP and what they keep in the catalog.
#include "db/oracle/OracleTranslator.h"

#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleScope.h"
#include "db/oracle/OracleTranslatorText.h"

#include <QSet>

namespace db {

using namespace translation;

// --- DDL ---------------------------------------------------------------------

QString OracleTranslator::createStatement()
{
    // The lead (space and comments before CREATE) is read before take() moves past the token. The
    // branches for tables, views and indexes return only what follows the word CREATE, so it is
    // put back in front of their text.
    const QString lead = cur().lead;
    take();
    // OR REPLACE is accepted for a view alone. With a table, index or sequence the tests below
    // fail on orReplace and the statement ends in unsupported(), whose message then reads, for
    // example, CREATE OR REPLACE TABLE.
    bool orReplace = false;
    if (atWord("OR")) {
        take();
        expectWord("REPLACE");
        orReplace = true;
    }
    // FORCE and NOFORCE are read and left out of the output.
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
    // Unlike the other branches, createSequence() returns a whole statement in the target's own
    // words, so only the lead is prefixed here and not CREATE.
    if (atWord("SEQUENCE") && !orReplace)
        return lead + createSequence();
    unsupported(QStringLiteral("CREATE %1%2").arg(orReplace ? QStringLiteral("OR REPLACE ") : QString(), cur().upper()));
}

// A schema-qualified object name of DDL: always schema.object, and the schema
// becomes known to the catalog once the statement has run.
QString OracleTranslator::ddlName(QStringList* named)
{
    if (!atName())
        unexpected();
    // Only the lead of the first token survives. The rest of the name is rebuilt by the target
    // from unquoted parts, so quotes and any space around the dots are not carried over.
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
    // More than schema.object is refused. The schema is recorded in lower case and only once, so
    // creating T.A with a foreign key to t.B leaves a single t in createdSchemas. This happens for
    // each name read here, including those after REFERENCES, ON and DROP.
    if (parts.size() > 2)
        unsupported(QStringLiteral("object name %1").arg(parts.join(QLatin1Char('.'))));
    if (parts.size() == 2 && !m_result.createdSchemas.contains(parts.first().toLower()))
        m_result.createdSchemas << parts.first().toLower();
    if (named)
        *named = parts;
    return lead + m_target.objectName(parts);
}

// Where schemas are real, the schema of a created object is made first if need be.
void OracleTranslator::createSchemaOf(const QStringList& parts)
{
    if (parts.size() == 2)
        m_result.statements << m_target.createSchema(parts.first().toLower());
}

// Reads either CREATE TABLE name AS query or a parenthesised list of columns and constraints. The
// first form returns as soon as the query is read, so it adds nothing to sizedTables; the second
// must end right after its closing parenthesis, otherwise the next word is reported as an
// unsupported table option.
QString OracleTranslator::createTable()
{
    const QString keyword = takeText();
    QStringList parts;
    const QString name = ddlName(&parts);
    createSchemaOf(parts);
    QString out = keyword + name;
    // inOrder() takes a braced list because C++ evaluates its elements from left to right.
    // Operands joined with + have no such guarantee, and here AS must be consumed before the query
    // is read.
    if (atWord("AS"))
        return out + inOrder({takeText(), selectStatement(nullptr, nullptr)});
    out += expectSymbol("(");
    out += tableElements();
    out += expectSymbol(")");
    if (!atSymbol(";") && cur().kind != SqlTokenKind::End)
        unsupported(QStringLiteral("table option %1").arg(cur().upper()));
    // ddlName() returns the name with its leading space, so it is trimmed before being kept as a
    // table name.
    m_result.sizedTables << name.trimmed();
    return out;
}

// Column and constraint definitions pass as written (SQLite keeps the Oracle type
// names as declared types, which is how column types are read back, and how the
// driver learns the sizes to hold); names after REFERENCES are mapped, DEFAULT and
// CHECK expressions translated. Each element's text is added to elements; single
// reads one column definition up to the statement's end (ALTER TABLE ... ADD c ...).
QString OracleTranslator::tableElements(QStringList* elements, bool single)
{
    // These words are refused at any parenthesis depth, so a storage clause stops the translation
    // instead of reaching the target. The test looks at plain words only: a quoted column called
    // "ENABLE" passes.
    static const QSet<QString> physical{"TABLESPACE", "STORAGE", "ENABLE", "DISABLE", "NOVALIDATE", "USING",
                                        "ORGANIZATION", "PARTITION", "LOGGING", "NOLOGGING", "COMPRESS", "GENERATED",
                                        "IDENTITY", "DEFERRABLE", "INITIALLY", "VISIBLE", "INVISIBLE"};
    static const QSet<QString> constraints{"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
    // DEFAULT and CHECK expressions are read with a scope to which no table is added.
    const OracleScope none(m_catalog, nullptr);
    QString out;
    qsizetype elementBegin = 0;
    int depth = 0;
    int tokenInElement = 0;  // the second token of a column definition is its type
    bool constraint = false;
    for (;;) {
        // At depth 0 a closing parenthesis ends the list and is left for the caller to consume. In
        // single mode the end of the statement, a semicolon or a comma ends it too. Inside
        // parentheses none of these stops the loop, so the comma in NUMBER(15,2) does not split a
        // column.
        const bool atEnd = cur().kind == SqlTokenKind::End || atSymbol(";");
        if (depth == 0 && (atSymbol(")") || (single && (atEnd || atSymbol(",")))))
            break;
        if (cur().kind == SqlTokenKind::End)
            unexpected();
        // The element is stored without its comma, and the next one begins after it, at the offset
        // the output has by then. Resetting tokenInElement makes the next token count as the first
        // of a new definition.
        if (depth == 0 && atSymbol(",")) {
            if (elements)
                *elements << out.mid(elementBegin);
            out += takeText();
            elementBegin = out.size();
            tokenInElement = 0;
            continue;
        }
        // The first token decides whether the element is a constraint. The increment happens in
        // the test, so for NAME VARCHAR2(40) the counter is 1 at NAME and 2 at VARCHAR2, which is
        // where the type is rewritten. A constraint's second token is not a type and is left
        // alone.
        if (tokenInElement++ == 0)
            constraint = cur().kind == SqlTokenKind::Word && constraints.contains(cur().upper());
        if (m_target.rewritesColumnTypes() && depth == 0 && tokenInElement == 2 && !constraint) {
            out += columnType();
            continue;
        }
        if (cur().kind == SqlTokenKind::Word && physical.contains(cur().upper()))
            unsupported(cur().upper());
        // additive() stops before NOT NULL or any other column clause, so DEFAULT 1 + 1 NOT NULL
        // yields DEFAULT (1 + 1) NOT NULL. SQLite accepts an expression as a default only in
        // parentheses; the lead stays outside them.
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
    // The last element has no comma to close it, so it is added after the loop. The list therefore
    // holds at least one entry on return.
    if (elements)
        *elements << out.mid(elementBegin);
    return out;
}

// A column's declared type, as the target writes it: VARCHAR2(40 BYTE), NUMBER(15,2),
// NUMBER(*,0), DATE ...
QString OracleTranslator::columnType()
{
    if (cur().kind != SqlTokenKind::Word)
        unexpected();
    const QString lead = cur().lead;
    const QString oracleType = take().body.toUpper();
    QStringList sizes;
    // Sizes are collected as text and everything else between the parentheses is skipped: (40
    // BYTE) gives 40, (15,2) gives 15 and 2, (*,0) gives * and 0.
    if (atSymbol("(")) {
        take();
        while (!atSymbol(")")) {
            if (cur().kind == SqlTokenKind::End)
                unexpected();
            // The comma operator steps from the minus sign to the number and then reads it, so
            // (10,-2) gives 10 and -2. The take() at the end of the loop then passes the number
            // itself.
            if (atSymbol("-"))
                sizes << QStringLiteral("-") + (take(), cur().text);
            else if (cur().kind == SqlTokenKind::Number || atSymbol("*"))
                sizes << cur().text;
            take();
        }
        take();
    }
    // An empty result is the target's way of saying that it has no equivalent for the type.
    const QString type = m_target.columnType(oracleType, sizes);
    if (type.isEmpty())
        unsupported(QStringLiteral("column type %1").arg(oracleType));
    return lead + type;
}

// ALTER TABLE as the suite's upgrades write it: ADD columns (sizes held as in
// CREATE TABLE), DROP COLUMN, RENAME COLUMN. SQLite cannot change a column's
// type or size in place, so MODIFY is refused by name.
QString OracleTranslator::alterTable()
{
    const QString lead = cur().lead;
    take();
    take();  // TABLE
    m_result.changesSchema = true;
    const QString table = ddlName().trimmed();
    const QString alter = lead + QStringLiteral("ALTER TABLE ") + table;
    if (atWord("ADD")) {
        take();
        if (atWord("CONSTRAINT") || atWord("PRIMARY") || atWord("UNIQUE") || atWord("FOREIGN") || atWord("CHECK"))
            unsupported(QStringLiteral("ALTER TABLE ... ADD %1").arg(cur().upper()));
        // ADD (A NUMBER, B DATE) and ADD A NUMBER are both accepted. Without parentheses
        // tableElements() runs in single mode, because no closing parenthesis marks the end.
        const bool list = atSymbol("(");
        if (list)
            take();
        QStringList columns;
        tableElements(&columns, !list);
        if (list)
            expectSymbol(")");
        m_result.sizedTables << table;
        // SQLite adds one column per ALTER TABLE, so each column gets its own statement. For ADD
        // (A NUMBER, B DATE, C DATE) the statements for A and B are queued here in source order
        // and the one for C is returned.
        for (int i = 0; i + 1 < columns.size(); ++i)
            m_result.statements << alter + QStringLiteral(" ADD COLUMN ") + columns[i];
        return alter + QStringLiteral(" ADD COLUMN ") + columns.value(columns.size() - 1);
    }
    if (atWord("DROP")) {
        take();
        expectWord("COLUMN");
        // Whether the name was quoted must be noted before unquoted() strips the quotes, since the
        // target needs both facts to write the column name.
        const bool quoted = cur().kind == SqlTokenKind::QuotedIdentifier;
        const QString column = unquoted(cur());
        take();
        m_result.statements << m_target.beforeDropColumn(table);
        m_result.sizedTables << table;
        return alter + QStringLiteral(" DROP COLUMN ") + m_target.columnName(column, quoted);
    }
    // peek() leaves RENAME as the current token, so ALTER TABLE ... RENAME TO falls through to the
    // refusal below and is named in it. The accepted form is copied token by token: RENAME,
    // COLUMN, the old name, TO, the new name.
    if (atWord("RENAME") && peek().isWord("COLUMN")) {
        m_result.sizedTables << table;  // the column's new name in its messages
        return alter + inOrder({takeText(), takeText(), takeText(), expectWord("TO"), takeText()});
    }
    unsupported(QStringLiteral("ALTER TABLE ... %1").arg(cur().upper()));
}

// ALTER SESSION: the date language of month and day names; nothing else.
QString OracleTranslator::alterSession()
{
    take();
    take();  // SESSION
    expectWord("SET");
    const QString parameter = cur().upper();
    if (parameter != QLatin1String("NLS_DATE_LANGUAGE"))
        unsupported(QStringLiteral("ALTER SESSION SET %1").arg(parameter));
    take();
    expectSymbol("=");
    // A string token still has its quotes, so the first and last characters are cut off:
    // 'AMERICAN' becomes AMERICAN. A bare word is used as it stands.
    const QString language = cur().kind == SqlTokenKind::String ? cur().text.mid(1, cur().text.size() - 2) : cur().text;
    take();
    return m_target.setDateLanguage(language);
}

// The returned text starts at VIEW, since createStatement() supplies CREATE. Any column list in
// parentheses is copied as written, and the types worked out for the query's columns are kept when
// the target asks for that.
QString OracleTranslator::createView(bool orReplace)
{
    take();
    QStringList parts;
    const QString name = ddlName(&parts);
    createSchemaOf(parts);
    // OR REPLACE becomes a DROP VIEW IF EXISTS queued ahead of a plain CREATE VIEW, because SQLite
    // has no CREATE OR REPLACE.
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
    if (m_target.keepsViewColumnTypes())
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
    // Old rows for the view go first, even when the new columns are not known, so that a redefined
    // view does not keep the types of its former definition.
    m_result.statements << QStringLiteral("CREATE TABLE IF NOT EXISTS oracle_view_columns (view_name TEXT NOT NULL, "
                                          "column_name TEXT NOT NULL, column_type TEXT NOT NULL)")
                        << QStringLiteral("DELETE FROM oracle_view_columns WHERE view_name = %1").arg(sqlLiteral(view));
    if (!columns.known)
        return;
    // names and types run in parallel, one entry per column. A type missing from the table above,
    // such as Unknown, gives an empty declaration and the column gets no row.
    for (int i = 0; i < columns.names.size(); ++i) {
        const QString declaration = declarations.value(columns.types[size_t(i)]);
        if (declaration.isEmpty())
            continue;
        m_result.statements << QStringLiteral("INSERT INTO oracle_view_columns VALUES (%1, %2, %3)")
                                   .arg(sqlLiteral(view), sqlLiteral(columns.names[i].toLower()), sqlLiteral(declaration));
    }
}

// Reads [UNIQUE] INDEX name ON table (expression [ASC | DESC], ...). Each entry goes through
// condition(), so an index on an expression is translated like one in a query.
QString OracleTranslator::createIndex()
{
    QString out;
    if (atWord("UNIQUE"))
        out += takeText();
    out += expectWord("INDEX");
    QStringList index;
    const QString lead = cur().lead;
    // Called for the name's parts; the text it returns is dropped because the target builds index
    // names by its own rule. The lead has to be saved beforehand, as it would be lost with that
    // text.
    ddlName(&index);
    out += lead + m_target.indexName(index);
    out += inOrder({expectWord("ON"), ddlName()});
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

// START WITH and INCREMENT BY are what the targets keep of a sequence's options.
QString OracleTranslator::createSequence()
{
    take();
    QStringList parts;
    const QString name = ddlName(&parts).trimmed();
    createSchemaOf(parts);
    QString start = QStringLiteral("1");
    QString increment = QStringLiteral("1");
    // Options may come in any order and the loop ends at the first token that is not a name. START
    // WITH 100 INCREMENT BY -1 sets start to 100 and increment to -1; a missing option leaves its
    // value at 1. CYCLE is absent from the accepted words and is refused.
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
            // The number has to be consumed, or the loop would stop at it, but its value is not
            // used.
            sequenceNumber();
        } else if (!QSet<QString>{"NOMINVALUE", "NOMAXVALUE", "NOCACHE", "NOCYCLE", "ORDER", "NOORDER"}.contains(option)) {
            unsupported(QStringLiteral("sequence option %1").arg(option));
        }
    }
    // A target may need several statements for one sequence. All but the last are queued and the
    // last is returned as the translation of the statement itself, so the list must not be empty.
    QStringList statements = m_target.createSequence(name, start, increment);
    const QString last = statements.takeLast();
    m_result.statements << statements;
    return last;
}

// Reads an optionally negative number and drops the leads, so "- 5" comes back as -5.
QString OracleTranslator::sequenceNumber()
{
    QString sign;
    if (atSymbol("-"))
        sign = take().body;
    if (cur().kind != SqlTokenKind::Number)
        unexpected();
    return sign + take().body;
}

// Tables, views and indexes share one form with a mapped name, while dropping a sequence is left
// wholly to the target. CASCADE CONSTRAINTS is replaced by the target's own wording and PURGE is
// left out.
QString OracleTranslator::dropStatement()
{
    const QString lead = cur().lead;
    take();
    m_result.changesSchema = true;
    const QString kind = cur().upper();
    if (kind == QLatin1String("SEQUENCE")) {
        take();
        const QString name = ddlName().trimmed();
        return lead + m_target.dropSequence(name);
    }
    if (kind != QLatin1String("TABLE") && kind != QLatin1String("VIEW") && kind != QLatin1String("INDEX"))
        unsupported(QStringLiteral("DROP %1").arg(kind));
    QString out = lead + QStringLiteral("DROP ") + kind;
    take();
    out += ddlName();
    if (atWord("CASCADE")) {
        take();
        expectWord("CONSTRAINTS");
        out += m_target.dropCascade();
    }
    if (atWord("PURGE"))
        take();
    return out;
}

} // namespace db
