// OracleTranslator: conditions, arithmetic, names and the types they carry.
#include "db/oracle/OracleTranslator.h"

#include "db/DbError.h"
#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleScope.h"
#include "db/oracle/OracleTranslatorText.h"

#include <QSet>

namespace db {

using namespace translation;

// --- expressions ------------------------------------------------------------------

OracleTranslator::NestingGuard::NestingGuard(OracleTranslator& translator) : m_translator(translator)
{
    // A destructor does not run for an object whose constructor throws, so the count is taken back
    // here before the exception leaves. Depth 200 is still accepted; the 201st level fails.
    if (++m_translator.m_depth > kMaxNesting) {
        --m_translator.m_depth;
        throw DbError(QStringLiteral("Oracle statement nested too deeply: more than %1 levels of parentheses, "
                                     "function calls, signs or NOT").arg(kMaxNesting),
                      ErrorCategory::Syntax);
    }
}

// Entry point for a whole expression, not just a truth value: with no OR, AND, NOT or comparison
// the single operand comes back unchanged, with its type and column name. Once an OR is joined the
// result is an Integer and no longer stands for a column.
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

// Sits between OR and NOT, which gives AND its higher precedence: in A = 1 OR B = 2 AND C = 3 the
// right side of OR is read here as B = 2 AND C = 3.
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

// NOT covers the whole comparison after it, so NOT A = B negates A = B. It calls itself for
// repeated NOTs, and each one takes a nesting level because each adds a stack frame.
OracleFragment OracleTranslator::negation(const OracleScope& scope)
{
    if (!atWord("NOT"))
        return comparison(scope);
    const NestingGuard nesting(*this);
    const OracleFragment word = take();
    return fragment(word.lead, word.body + negation(scope).full(), FieldType::Integer);
}

// Takes at most one comparison, since there is no loop: after A = B a second = is left for the
// caller. An operand without a tail keeps its type and column name, which is what lets plain
// values pass through condition().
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
    // The Oracle spelling ^= is rewritten as <>, with the lead of the operator kept in front. The
    // spellings in the set above are passed on as written.
    if (atSymbol("^="))
        return inOrder({take().lead, QStringLiteral("<>"), additive(scope).full()});
    if (atWord("IS")) {
        QString out = takeText();
        if (atWord("NOT"))
            out += takeText();
        return out + expectWord("NULL");
    }
    QString out;
    // NOT is consumed only when the word after it shows that it belongs to this operand. Otherwise
    // it stays for the caller and no tail is returned.
    if (atWord("NOT") && (peek().isWord("IN") || peek().isWord("BETWEEN") || peek().isWord("LIKE")))
        out += takeText();
    if (atWord("IN"))
        return out + inOrder({takeText(), inList(scope)});
    // The bounds are read with additive(), which stops at AND. Reading them as conditions would
    // swallow it: in A BETWEEN 1 AND 5 AND B = 2 the first AND belongs to BETWEEN and the second
    // is left for conjunction().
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

// Reads the parenthesised part after IN and also after EXISTS. A sub-select gets the current scope
// as its outer one, so it can refer to columns of the enclosing query.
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
// || becomes one concatenation of the target's, which skips nulls as Oracle's ||
// does.
OracleFragment OracleTranslator::additive(const OracleScope& scope)
{
    // While a run of || is being read, its parts wait in operands and acc.body is out of date.
    // finishConcat() brings acc up to date and must run before acc is used as an operand of + or -
    // and before it is returned. A || B + 1 is thus the concatenation of A and B, plus 1.
    OracleFragment acc = multiplicative(scope);
    QStringList operands;
    auto finishConcat = [&] {
        if (operands.isEmpty())
            return;
        acc.body = m_target.concat(operands);
        acc.type = FieldType::Text;
        acc.columnName.clear();
        operands.clear();
    };
    for (;;) {
        if (atSymbol("||")) {
            // The first operand is passed without its lead, because acc still carries that lead
            // and it would otherwise appear twice.
            if (operands.isEmpty())
                operands << m_target.concatOperand(fragment({}, acc.body, acc.type));
            // The || itself disappears in the target's form, so its lead, which may hold a
            // comment, moves in front of the next operand.
            const QString opLead = take().lead;
            operands << opLead + m_target.concatOperand(multiplicative(scope));
        } else if (atSymbol("+") || atSymbol("-")) {
            finishConcat();
            const OracleFragment op = take();
            const OracleFragment right = multiplicative(scope);
            // The target decides how to write the operation from the operand types, so acc.type is
            // replaced only after acc.body has been built from the old value.
            const FieldType type = additiveType(acc.type, op.body, right.type);
            acc.body = m_target.additive(acc, op, right);
            acc.type = type;
            acc.fromUnboundParameter = acc.fromUnboundParameter || right.fromUnboundParameter;
            acc.columnName.clear();
        } else {
            finishConcat();
            return acc;
        }
    }
}

// The product of two Integers is an Integer. A division is always Float, because Oracle divides 7
// by 2 to 3.5, and so is anything with an operand of another or unknown type. As in additive(),
// the target sees the operands before acc.type changes.
OracleFragment OracleTranslator::multiplicative(const OracleScope& scope)
{
    OracleFragment acc = unary(scope);
    while (atSymbol("*") || atSymbol("/")) {
        const OracleFragment op = take();
        const OracleFragment right = unary(scope);
        const bool divide = op.body == QLatin1String("/");
        const bool whole = acc.type == FieldType::Integer && right.type == FieldType::Integer && !divide;
        acc.body = m_target.multiplicative(acc, op, right);
        acc.type = whole ? FieldType::Integer : FieldType::Float;
        acc.fromUnboundParameter = acc.fromUnboundParameter || right.fromUnboundParameter;
        acc.columnName.clear();
    }
    return acc;
}

// Holds the nesting guard for operands: multiplicative() reads each one here, and nested
// parentheses and CASE branches come back through condition(). A sign calls unary() again and so
// counts as a level of its own; - - 1 uses three.
OracleFragment OracleTranslator::unary(const OracleScope& scope)
{
    const NestingGuard nesting(*this);
    if (atSymbol("-") || atSymbol("+")) {
        const OracleFragment op = take();
        OracleFragment operand = unary(scope);
        return fragment(op.lead, op.body + operand.full(), operand.type);
    }
    if (atWord("PRIOR"))
        unsupported(QStringLiteral("PRIOR"));
    return primary(scope);
}

// Literals, parameters and parentheses are settled by token kind. For a plain word the constructs
// with their own syntax are tried first, and what remains goes to nameOrCall(). A quoted
// identifier goes there at once, so "NULL" or "USER" in quotes is a name and not a keyword.
OracleFragment OracleTranslator::primary(const OracleScope& scope)
{
    const SqlToken& token = cur();
    switch (token.kind) {
    case SqlTokenKind::Number: {
        // A decimal point or an exponent makes the number Float: 10 is an Integer, 1.5 and 1e3 are
        // not.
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
        // takeText() already includes the lead of EXISTS, so the fragment is given an empty one to
        // avoid writing it twice.
        const QString exists = takeText();
        return fragment({}, exists + inList(scope), FieldType::Integer);
    }
    // CAST and EXTRACT count only before a parenthesis, DATE and TIMESTAMP only before a string.
    // Elsewhere the same words are read as ordinary names.
    if (word == QLatin1String("CAST") && peek().isSymbol("("))
        return castExpression(scope);
    if ((word == QLatin1String("DATE") || word == QLatin1String("TIMESTAMP")) && peek().kind == SqlTokenKind::String)
        return dateLiteral();
    if (word == QLatin1String("EXTRACT") && peek().isSymbol("("))
        return extractExpression(scope);
    // A word followed by a dot or a parenthesis is a qualifier or a call, so USER.NAME is read as
    // a column of USER. For the words handled here columnName keeps the Oracle name, since the
    // body no longer shows it.
    if (!dotted && !peek().isSymbol("(")) {
        if (word == QLatin1String("SYSDATE")) {
            OracleFragment f = fragment(take().lead, m_target.sysdate(), FieldType::DateTime);
            f.columnName = QStringLiteral("SYSDATE");
            return f;
        }
        if (word == QLatin1String("USER")) {
            OracleFragment f = fragment(take().lead, m_target.user(), FieldType::Text);
            f.columnName = QStringLiteral("USER");
            return f;
        }
        if (word == QLatin1String("LEVEL") && m_levelRows) {
            OracleFragment f = fragment(take().lead, QStringLiteral("oracle_connect.level"), FieldType::Integer);
            f.columnName = QStringLiteral("LEVEL");
            return f;
        }
        if (word == QLatin1String("ROWNUM") && m_inSelectItem) {
            // Numbered before any ORDER BY, as Oracle numbers them.
            OracleFragment f = fragment(take().lead, QStringLiteral("row_number() OVER ()"), FieldType::Integer);
            f.columnName = QStringLiteral("ROWNUM");
            return f;
        }
        // What reaches this point is ROWNUM outside a select item, LEVEL outside a row generator,
        // or SYSTIMESTAMP. Refusing them by name keeps them from being passed on as column names.
        if (word == QLatin1String("ROWNUM") || word == QLatin1String("LEVEL") || word == QLatin1String("SYSTIMESTAMP"))
            unsupported(word);
    }
    return nameOrCall(scope);
}

// ANSI literals: DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS'; an
// impossible date fails as TO_DATE's would.
OracleFragment OracleTranslator::dateLiteral()
{
    const OracleFragment word = take();
    const OracleFragment text = take();
    // The word is compared without regard to case because its body is kept as written. The
    // literal's text goes to the target with its quotes and its lead.
    const bool timestamp = word.body.compare(QLatin1String("TIMESTAMP"), Qt::CaseInsensitive) == 0;
    if (timestamp && text.body.contains(QLatin1Char('.')))
        unsupported(QStringLiteral("TIMESTAMP literal with fractional seconds"));
    return fragment(word.lead, m_target.dateLiteral(text.full(), timestamp), FieldType::DateTime);
}

// Names are looked up in lower case, so :Id and :ID are one parameter; a name without a number
// gives 0. With a type map, a parameter missing from it is just Unknown. With no map at all, the
// fragment is flagged as unbound, and arithmetic carries that flag on to its result.
OracleFragment OracleTranslator::parameter()
{
    const SqlToken token = cur();
    OracleFragment f = take();
    f.body = m_target.parameter(token.text, m_parameterNumbers.value(token.text.toLower(), 0));
    if (m_parameterTypes)
        f.type = m_parameterTypes->value(token.text.toLower(), FieldType::Unknown);
    else
        f.fromUnboundParameter = true;
    return f;
}

// Handles three forms: a sub-select, a single expression and a list such as (A, B). A sub-select
// takes the type of its first column, or Unknown when no types were worked out.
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
    // A list is several values, so it has no type of its own and becomes Unknown.
    while (atSymbol(",")) {
        body += inOrder({takeText(), condition(scope).full()});
        inner.type = FieldType::Unknown;
    }
    body += expectSymbol(")");
    // The result is a new fragment, so the unbound flag has to be copied over. The column name is
    // not: (A) is treated as an expression.
    OracleFragment f = fragment(open.lead, body, inner.type);
    f.fromUnboundParameter = inner.fromUnboundParameter;
    return f;
}

// Reads both CASE x WHEN ... and CASE WHEN ...; anything before the first WHEN is the value
// compared. The first result with a known type decides the type of the whole: THEN :P ELSE 0 is an
// Integer when the type of :P is Unknown. Later results do not change it.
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

// The parts of the call are kept apart because the target is given both the text up to AS and the
// bare value, and so can keep the CAST or build something else around the value. An empty answer
// means that it has no such cast.
OracleFragment OracleTranslator::castExpression(const OracleScope& scope)
{
    const OracleFragment head = take();
    const QString open = expectSymbol("(");
    const QString value = condition(scope).full();
    const QString as = expectWord("AS");
    const QString type = cur().upper();
    take();
    QStringList sizes;
    if (atSymbol("(")) {
        take();
        while (!atSymbol(")") && cur().kind != SqlTokenKind::End) {
            if (cur().kind == SqlTokenKind::Number || cur().isSymbol("*"))
                sizes << cur().text;
            else if (cur().isSymbol("-"))
                sizes << QString();  // a negative scale: joined with its number below
            take();
        }
        expectSymbol(")");
    }
    // The loop stores a minus sign as an empty entry. NUMBER(10,-2) is collected as 10, empty, 2
    // and joined here to 10 and -2.
    if (sizes.size() == 3 && sizes[1].isEmpty())
        sizes = {sizes[0], QLatin1Char('-') + sizes[2]};
    const QString close = expectSymbol(")");
    const QString body = m_target.cast(head.body + open + value + as, value, type, sizes, close);
    if (body.isEmpty())
        unsupported(QStringLiteral("CAST AS %1").arg(type));
    // A missing scale counts as 0, so NUMBER(10) and NUMBER(10,0) are Integer while NUMBER(10,2)
    // is Float. NUMBER without sizes and NUMBER(*,0) stay Float.
    FieldType resultType = FieldType::Float;
    if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR"))
        resultType = FieldType::Text;
    else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT")
             || (!sizes.isEmpty() && sizes[0] != QLatin1String("*") && sizes.value(1, QStringLiteral("0")) == QLatin1String("0")))
        resultType = FieldType::Integer;
    return fragment(head.lead, body, resultType);
}

// EXTRACT(YEAR | MONTH | DAY FROM d).
OracleFragment OracleTranslator::extractExpression(const OracleScope& scope)
{
    // The target writes the whole expression, so only the lead of EXTRACT and the body of the
    // value are used. The field is checked before it is consumed, while the message can still name
    // it.
    const QString lead = take().lead;
    expectSymbol("(");
    const QString field = cur().upper();
    static const QSet<QString> fields{"YEAR", "MONTH", "DAY"};
    if (!fields.contains(field))
        unsupported(QStringLiteral("EXTRACT(%1)").arg(field));
    take();
    expectWord("FROM");
    const OracleFragment value = additive(scope);
    expectSymbol(")");
    return fragment(lead, m_target.extract(field, value.body), FieldType::Integer);
}

// A name, a dotted name or a call: columns (alias.column), schema members
// (schema.table.column, schema.function, schema.package.function, with or without
// arguments), sequences (seq.NEXTVAL) and functions.
OracleFragment OracleTranslator::nameOrCall(const OracleScope& scope)
{
    // The tokens are kept beside their unquoted parts: lookups need the bare names, the output the
    // spelling and quotes of the source. A dot is consumed only if a name follows, so T.* ends
    // after T and leaves .* to the caller.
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
    // Tested before the schema check, so that S.SEQ.NEXTVAL is taken as a sequence and not as a
    // column of a table SEQ. A bare NEXTVAL has one part and is read as a column.
    if (parts.size() >= 2 && (last == QLatin1String("NEXTVAL") || last == QLatin1String("CURRVAL")))
        return sequenceValue(parts, first);
    // An alias of the query wins over a schema of the same name. With FROM T S, S.ID is a column
    // of T even if S is also a schema.
    if (parts.size() >= 2 && m_catalog.isSchema(parts.first()) && !scope.hasAlias(parts.first()))
        return schemaMember(parts, first, scope);
    if (parts.size() == 1) {
        if (atSymbol("("))
            return functionCall(last, first, scope);
        const QString mapped = OracleCatalog::mapName(parts);
        // A lone word that the catalog knows as a function is a call without arguments and gets
        // its parentheses here. A quoted name is not tested and stays a column.
        if (tokens[0].kind == SqlTokenKind::Word && m_catalog.isFunction(mapped))
            return fragment(first.lead, mapped + QStringLiteral("()"));
        OracleFragment f = fragment(first.lead, tokens[0].text, scope.columnType({}, parts[0]));
        f.columnName = aliasName(tokens[0]);
        return f;
    }
    if (parts.size() == 2) {
        if (atSymbol("("))
            return fragment(first.lead, m_target.objectName(parts) + callArguments(scope));
        // The alias or table before the dot is replaced only if the target qualifies by mapped
        // names and the scope has a qualifier for it. Otherwise the source spelling is kept.
        const QString qualifier = m_target.qualifiesByMappedName() ? scope.sqliteQualifier(parts[0]) : QString();
        OracleFragment f = fragment(first.lead, (qualifier.isEmpty() ? tokens[0].text : qualifier) + QLatin1Char('.') + tokens[1].text,
                                    scope.columnType(parts[0], parts[1]));
        f.columnName = aliasName(tokens[1]);
        return f;
    }
    // Three or more parts whose first is not a known schema, or is hidden by an alias, end here.
    unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
}

// Oracle calls a function without arguments without parentheses
// ("TALVO.PKG_TALVO.GET_EMPRESA"); SQL needs them.
OracleFragment OracleTranslator::schemaMember(const QStringList& parts, const OracleFragment& first, const OracleScope& scope)
{
    // The order of the tests matters: a parenthesis means a call whatever the catalog says, then a
    // known function gets empty parentheses, and only then is the name an object (two parts) or a
    // column (three).
    const QString mapped = OracleCatalog::mapName(parts);
    if (parts.size() > 3)
        unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
    if (atSymbol("("))
        return fragment(first.lead, m_target.objectName(parts) + callArguments(scope));
    if (m_catalog.isFunction(mapped))
        return fragment(first.lead, m_target.objectName(parts) + QStringLiteral("()"));
    if (parts.size() == 2)
        return fragment(first.lead, m_target.objectName(parts));
    // For S.T.C the first two parts give the table S.T, under whose mapped name the catalog is
    // asked for the type of C. A column it does not know is still written, with type Unknown.
    const QString table = OracleCatalog::mapName(parts.mid(0, 2));
    OracleFragment f = fragment(first.lead, m_target.schemaColumn(parts),
                                m_catalog.columnType(table, parts[2]).value_or(FieldType::Unknown));
    f.columnName = parts[2].toUpper();
    return f;
}

} // namespace db
