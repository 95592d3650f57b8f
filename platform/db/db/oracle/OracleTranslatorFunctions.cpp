// OracleTranslator: Oracle's built-in functions, server functions and sequences.
#include "db/oracle/OracleTranslator.h"

#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleScope.h"
#include "db/oracle/OracleTranslatorText.h"

#include <QSet>

namespace db {

using namespace translation;

// The last part is the pseudo-column and the parts before it name the sequence: S.SEQ.NEXTVAL asks
// the target for the next value of S.SEQ. Any last part other than NEXTVAL is read as a request
// for the current value, so the caller must already know that the name is a sequence reference.
OracleFragment OracleTranslator::sequenceValue(const QStringList& parts, const OracleFragment& first)
{
    if (parts.size() > 3)
        unsupported(QStringLiteral("name %1").arg(parts.join(QLatin1Char('.'))));
    const bool next = parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0;
    // The flag is only raised here, never cleared: reading a current value after a NEXTVAL in the
    // same statement leaves it set.
    m_result.usesSequences = m_result.usesSequences || next;
    OracleFragment f = fragment(first.lead, m_target.sequenceValue(parts.mid(0, parts.size() - 1), next), FieldType::Integer);
    // Without an alias, selectItem() uses this as the name of the result column.
    f.columnName = parts.last().toUpper();
    return f;
}

// On entry the name has been read and the current token is the "(" after it. The name must already
// be in upper case, because it is compared with upper-case literals here and in knownFunction().
// Lower case would miss the special cases and go straight to the catalog.
OracleFragment OracleTranslator::functionCall(const QString& name, const OracleFragment& nameToken, const OracleScope& scope)
{
    // This has to be settled before arguments() runs, because that expects a comma or ")" after an
    // argument and would stop with an error at FROM.
    if (name == QLatin1String("TRIM") && trimHasFrom())
        return trimFrom(nameToken, scope);
    // The order matters: knownFunction() may itself read tokens behind the parentheses, as LISTAGG
    // does with WITHIN GROUP. Only afterwards does the current token show whether OVER or KEEP
    // follows.
    std::vector<OracleFragment> args = arguments(scope);
    OracleFragment f = knownFunction(name, nameToken, args, scope);
    static const QSet<QString> analytic{"COUNT", "SUM", "AVG", "MIN", "MAX", "ROW_NUMBER", "RANK", "DENSE_RANK"};
    static const QSet<QString> aggregates{"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG", "WM_CONCAT", "STDDEV", "VARIANCE", "MEDIAN"};
    // queryBlock() uses this count to refuse a ROWNUM limit in the same block. A call followed by
    // OVER counts whatever its name is, since a window too is computed before a LIMIT cuts the
    // rows.
    if (aggregates.contains(name) || atWord("OVER"))
        ++m_aggregates;
    // The window text joins the body, so the call and its OVER clause stay one expression for
    // whatever operator comes next.
    if (atWord("OVER") && analytic.contains(name))
        f.body += overClause(scope);
    else if (analytic.contains(name) && name.endsWith(QLatin1String("RANK")) && !f.body.contains(QLatin1String("OVER")))
        unsupported(QStringLiteral("%1 without OVER").arg(name));
    if (atWord("KEEP"))
        unsupported(QStringLiteral("KEEP (DENSE_RANK ...)"));
    return f;
}

// TRIM([LEADING | TRAILING | BOTH] [character] FROM text): the FROM at the
// parentheses' own level tells it from TRIM(text).
bool OracleTranslator::trimHasFrom() const
{
    // The scan starts behind the opening parenthesis, so depth 0 is the inside of TRIM itself. In
    // TRIM((SELECT a FROM t)) the FROM is met at depth 1 and passed over; the next ")" brings
    // depth back to 0 and the last one takes it to -1, which answers false. Nothing is consumed.
    int depth = 0;
    for (size_t i = size_t(m_pos) + 1; i < m_tokens.size() && m_tokens[i].kind != SqlTokenKind::End; ++i) {
        const SqlToken& token = m_tokens[i];
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")") && --depth < 0)
            return false;
        else if (depth == 0 && token.isWord("FROM"))
            return true;
    }
    return false;
}

OracleFragment OracleTranslator::trimFrom(const OracleFragment& head, const OracleScope& scope)
{
    expectSymbol("(");
    // B trims both ends, and stays in force when no side is written or BOTH is.
    char side = 'B';
    if (atWord("LEADING") || atWord("TRAILING") || atWord("BOTH")) {
        side = atWord("LEADING") ? 'L' : (atWord("TRAILING") ? 'T' : side);
        take();
    }
    // The character is optional: TRIM(LEADING FROM x) goes straight to FROM and trims blanks.
    QString set = QStringLiteral("' '");
    if (!atWord("FROM"))
        set = additive(scope).full();
    expectWord("FROM");
    // The text is read after the character set but handed to the target before it.
    const OracleFragment text = additive(scope);
    expectSymbol(")");
    return fragment(head.lead, m_target.trimFrom(text.full(), set, side), FieldType::Text);
}

// Reads a parenthesised argument list including both parentheses. An empty list gives an empty
// vector, so callers must check the count before they index it.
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
            // DISTINCT or ALL becomes part of the argument's lead: COUNT(DISTINCT x) yields one
            // argument whose full() text still has the word, while its body and type are those of
            // x alone.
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
    // The loop has pushed at least one argument by now, so back() exists.
    args.back().body += take().lead;  // a comment before ")" stays
    return args;
}

// Keeps just the text of the arguments; blockCall() uses it, where the types are of no use.
QString OracleTranslator::callArguments(const OracleScope& scope)
{
    return QLatin1Char('(') + joinArguments(arguments(scope)) + QLatin1Char(')');
}

QString OracleTranslator::overClause(const OracleScope& scope)
{
    // inOrder() gets a braced list, whose elements C++ evaluates from left to right. Operands of +
    // have no such guarantee, and each of these calls moves the token position.
    QString out = inOrder({takeText(), expectSymbol("(")});
    if (atWord("PARTITION"))
        out += inOrder({takeText(), expectWord("BY"), expressionList(scope)});
    // Going through orderBy() gives the window the same explicit placement of nulls as a query's
    // own ORDER BY.
    if (atWord("ORDER"))
        out += orderBy(scope);
    if (atWord("ROWS") || atWord("RANGE"))
        unsupported(QStringLiteral("window frame (ROWS/RANGE)"));
    return out + expectSymbol(")");
}

// Tries the functions with rules of their own first, then the two type tables with the target's
// translation, and last the catalog's server functions. Whatever none of them accepts is refused
// by name, so an unknown function does not reach the database as it stands.
OracleFragment OracleTranslator::knownFunction(const QString& name, const OracleFragment& head,
                                               std::vector<OracleFragment>& args, const OracleScope& scope)
{
    // Both bounds are inclusive. The check has to come before any args[n] of the function
    // concerned, since the vector holds only what the statement wrote.
    const auto requireArgs = [&](size_t least, size_t most) {
        if (args.size() < least || args.size() > most)
            unsupported(QStringLiteral("%1 with %2 arguments").arg(name).arg(args.size()));
    };
    // An empty body from the target means that it has no translation for these arguments, and here
    // that ends in a refusal. The table lookup further down treats it differently and goes on to
    // the catalog.
    const auto call = [&](const QString& function, FieldType type) {
        const QString body = m_target.function(function, args);
        if (body.isEmpty())
            unsupported(QStringLiteral("function %1").arg(name));
        return fragment(head.lead, body, type);
    };
    // Copied rather than referenced, so it stays valid when TO_CHAR appends to args below.
    const FieldType firstType = args.empty() ? FieldType::Unknown : args[0].type;
    // COALESCE(f(x), 5), with f of unknown type, is typed by the 5. If no argument has a known
    // type the result is unknown too.
    const auto firstKnown = [&] {
        for (const OracleFragment& arg : args) {
            if (arg.type != FieldType::Unknown)
                return arg.type;
        }
        return FieldType::Unknown;
    };
    // These return a value of their arguments' type, found by firstKnown(). No name stands in both
    // tables, so the order in which they are asked does not matter.
    static const QSet<QString> sameType{"NVL", "COALESCE", "ABS", "MOD", "GREATEST", "LEAST", "NULLIF", "MIN", "MAX"};
    static const QHash<QString, FieldType> fixedType{
        {"TO_NUMBER", FieldType::Float},     {"ADD_MONTHS", FieldType::DateTime}, {"LAST_DAY", FieldType::DateTime},
        {"MONTHS_BETWEEN", FieldType::Float}, {"RPAD", FieldType::Text},          {"LPAD", FieldType::Text},
        {"SUBSTR", FieldType::Text},         {"LENGTH", FieldType::Integer},      {"UPPER", FieldType::Text},
        {"LOWER", FieldType::Text},          {"TRIM", FieldType::Text},           {"LTRIM", FieldType::Text},
        {"RTRIM", FieldType::Text},          {"CHR", FieldType::Text},            {"ASCII", FieldType::Integer},
        {"COUNT", FieldType::Integer},       {"AVG", FieldType::Float},           {"ROW_NUMBER", FieldType::Integer},
        {"RANK", FieldType::Integer},        {"DENSE_RANK", FieldType::Integer},  {"INSTR", FieldType::Integer},
        {"SIGN", FieldType::Integer},        {"FLOOR", FieldType::Integer},       {"CEIL", FieldType::Integer},
        {"POWER", FieldType::Float},         {"SQRT", FieldType::Float},          {"INITCAP", FieldType::Text},
        {"LN", FieldType::Float},            {"LOG", FieldType::Float},           {"EXP", FieldType::Float},
        {"REMAINDER", FieldType::Float},     {"TRANSLATE", FieldType::Text},      {"CONCAT", FieldType::Text},
        {"REPLACE", FieldType::Text}};

    if (name == QLatin1String("DECODE"))
        return decode(head, args);
    if (name == QLatin1String("LISTAGG"))
        return listagg(head, args, scope);
    if (name == QLatin1String("NVL2")) {
        requireArgs(3, 3);
        // The parentheses keep a first argument with operators in one piece before IS NOT NULL.
        // The texts are filled in by one arg() call because Qt replaces them in a single pass;
        // chained calls would also replace a "%2" that happens to stand inside an argument.
        return fragment(head.lead, QStringLiteral("CASE WHEN (%1) IS NOT NULL THEN %2 ELSE %3 END")
                                       .arg(args[0].full(), args[1].full(), args[2].full()),
                        args[1].type != FieldType::Unknown ? args[1].type : args[2].type);
    }
    if (name == QLatin1String("TRUNC")) {
        requireArgs(1, 2);
        // The number form comes back as Float and is refined below: TRUNC(3.7) is 3, an Integer,
        // while TRUNC(3.76, 1) is 3.7 and stays Float.
        OracleFragment f = typedByArgument("TRUNC", "TRUNC_DATE", "TRUNC_NUMBER", head, args);
        if (f.type != FieldType::DateTime)
            f.type = args.size() == 1 ? FieldType::Integer : FieldType::Float;
        return f;
    }
    if (name == QLatin1String("TO_CHAR")) {
        requireArgs(1, 3);
        // Text without a format needs no conversion, and typedByArgument() would refuse it because
        // it is neither a date nor a number.
        if (args.size() == 1 && (firstType == FieldType::Text || firstType == FieldType::Memo))
            return fragment(head.lead, args[0].body, FieldType::Text);
        if (args.size() == 1) {
            // The added NULL gives the one-argument form two arguments, so the target sees an
            // explicit format position in either case.
            args.push_back(fragment(QStringLiteral(" "), QStringLiteral("NULL")));
            args.back().isNullLiteral = true;  // the session's format
        }
        OracleFragment f = typedByArgument("TO_CHAR", "TO_CHAR_DATE", "TO_CHAR_NUMBER", head, args);
        // typedByArgument() reports what kind of value went in; what comes out of TO_CHAR is text
        // in both cases.
        f.type = FieldType::Text;
        return f;
    }
    if (name == QLatin1String("TO_DATE")) {
        requireArgs(1, 2);
        // The value is a date already and no format asks for anything else, so it passes through
        // unchanged.
        if (firstType == FieldType::DateTime && args.size() == 1)
            return fragment(head.lead, args[0].body, FieldType::DateTime);
        return call(QStringLiteral("TO_DATE"), FieldType::DateTime);
    }
    if (name == QLatin1String("ROUND")) {
        requireArgs(1, 2);
        // Only a date or a date format makes it a date's ROUND; anything else rounds a number.
        const bool ofDate = firstType == FieldType::DateTime
                            || (args.size() > 1 && kindOfFormat(args[1]) == std::optional<FieldType>(FieldType::DateTime));
        if (ofDate)
            return call(QStringLiteral("ROUND_DATE"), FieldType::DateTime);
        // With one argument the result is whole, as ROUND(2.6) gives 3; with a number of places it
        // may keep a fraction, as ROUND(2.64, 1) gives 2.6.
        return call(QStringLiteral("ROUND_NUMBER"), args.size() == 1 ? FieldType::Integer : FieldType::Float);
    }
    if (name == QLatin1String("SUM")) {
        // Whole numbers add up exactly as they are; anything else in decimal.
        requireArgs(1, 1);
        // An argument of unknown type does not count as whole and takes the decimal sum.
        const bool whole = firstType == FieldType::Integer;
        return call(whole ? QStringLiteral("SUM_WHOLE") : QStringLiteral("SUM"), whole ? FieldType::Integer : FieldType::Float);
    }
    // From here on only the number of arguments is checked; these functions then go on to the
    // shared table lookup.
    if (name == QLatin1String("REPLACE"))
        requireArgs(2, 3);
    if (name == QLatin1String("INSTR"))
        requireArgs(2, 4);
    if (name == QLatin1String("CONCAT"))
        requireArgs(2, 2);
    if (name == QLatin1String("TRANSLATE"))
        requireArgs(3, 3);
    if (name == QLatin1String("TRIM") || name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM"))
        requireArgs(1, 2);
    if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST"))
        requireArgs(2, 255);
    if (fixedType.contains(name) || sameType.contains(name)) {
        const QString body = m_target.function(name, args);
        // An empty body is no error yet: a server function of the same name in the catalog may
        // still serve the call.
        if (!body.isEmpty())
            return fragment(head.lead, body, fixedType.contains(name) ? fixedType.value(name) : firstKnown());
    }
    // The catalog is asked in lower case and the same spelling goes into the SQL. The result type
    // is not known, so TRUNC of such a call is refused unless a format tells a date from a number.
    const QString mapped = name.toLower();
    if (m_catalog.isFunction(mapped))
        return fragment(head.lead, mapped + QLatin1Char('(') + joinArguments(args) + QLatin1Char(')'), FieldType::Unknown);
    unsupported(QStringLiteral("function %1").arg(name));
}

// DECODE compares as Oracle does: a null search value matches a null (IS).
OracleFragment OracleTranslator::decode(const OracleFragment& head, std::vector<OracleFragment>& args)
{
    // The shortest form is subject, one search value and its result.
    if (args.size() < 3)
        unsupported(QStringLiteral("DECODE with %1 arguments").arg(args.size()));
    const QString subject = args[0].full();
    QString body = QStringLiteral("CASE");
    FieldType type = FieldType::Unknown;
    size_t i = 1;
    // Takes search and result in pairs. DECODE(a, 1, 'x', 2, 'y', 'z') has six arguments: i runs
    // over 1 and 3 and stops at 5, where the unpaired 'z' becomes the ELSE. With five arguments i
    // also ends at 5, nothing is left, and the CASE has no ELSE and yields null.
    for (; i + 1 < args.size(); i += 2) {
        body += QStringLiteral(" WHEN %1 THEN %2").arg(m_target.nullSafeEquals(subject, args[i].full()), args[i + 1].full());
        // The first result with a known type decides the type of the whole expression; the ELSE
        // value is asked only if no pair had one.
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

// LISTAGG(x, sep) WITHIN GROUP (ORDER BY k [DESC], ...): the target's ordered
// string aggregate.
OracleFragment OracleTranslator::listagg(const OracleFragment& head, std::vector<OracleFragment>& args, const OracleScope& scope)
{
    // The separator is optional. The arguments were read by functionCall(), so the current token
    // is now the one behind their closing parenthesis.
    if (args.empty() || args.size() > 2)
        unsupported(QStringLiteral("LISTAGG with %1 arguments").arg(args.size()));
    std::vector<OracleOrderKey> keys;
    if (!atWord("WITHIN"))
        unsupported(QStringLiteral("LISTAGG without WITHIN GROUP"));
    take();
    expectWord("GROUP");
    expectSymbol("(");
    expectWord("ORDER");
    expectWord("BY");
    for (;;) {
        // Only the expression is set here; descending changes only when ASC or DESC is written.
        OracleOrderKey key{condition(scope).full()};
        if (atWord("ASC") || atWord("DESC")) {
            key.descending = atWord("DESC");
            take();
        }
        if (atWord("NULLS"))
            unsupported(QStringLiteral("NULLS FIRST/LAST in LISTAGG"));
        keys.push_back(key);
        if (!atSymbol(","))
            break;
        take();
    }
    expectSymbol(")");
    // Refused here, because functionCall() would otherwise find OVER after this returns.
    if (atWord("OVER"))
        unsupported(QStringLiteral("LISTAGG ... OVER"));
    // Without a second argument the separator is passed as a null QString.
    return fragment(head.lead, m_target.listagg(args[0].full(), args.size() == 2 ? args[1].full() : QString(), keys),
                    FieldType::Text);
}

// Picks one of two target functions by the kind of the first argument and returns that kind as the
// fragment's type. TRUNC and TO_CHAR then correct the type to suit their own result. The construct
// name serves the error messages.
OracleFragment OracleTranslator::typedByArgument(const char* construct, const char* dateFunction,
                                                 const char* numberFunction, const OracleFragment& head,
                                                 std::vector<OracleFragment>& args)
{
    const FieldType kind = argumentKind(construct, args);
    const QString function = QLatin1String(kind == FieldType::DateTime ? dateFunction : numberFunction);
    const QString body = m_target.function(function, args);
    if (body.isEmpty())
        unsupported(QStringLiteral("%1 with these arguments").arg(QLatin1String(construct)));
    return fragment(head.lead, body, kind);
}

// Dates are Julian day numbers in SQLite, so whether TRUNC or TO_CHAR works on a
// date or a number must be known here: from the argument's type, or from the format.
FieldType OracleTranslator::argumentKind(const char* construct, std::vector<OracleFragment>& args)
{
    // Needs at least one argument, which the callers' requireArgs() ensures. The clues are tried
    // from strongest to weakest: the value's own type outranks the format, and the format outranks
    // the assumptions made for NULL and for unbound parameters.
    const OracleFragment& value = args[0];
    if (value.type == FieldType::DateTime)
        return FieldType::DateTime;
    if (isNumeric(value.type))
        return FieldType::Float;
    if (args.size() > 1) {
        if (const auto kind = kindOfFormat(args[1]))
            return *kind;
    }
    // Either form of a null is null, so the number form will do.
    if (value.isNullLiteral)
        return FieldType::Float;
    if (value.fromUnboundParameter) {
        // The number form is only an assumption here: a parameter bound as a date would need the
        // other one. The flag records that this translation holds only for the parameter types it
        // was made with.
        m_result.dependsOnParameterTypes = true;
        return FieldType::Float;
    }
    // Refusing is better than guessing: the wrong form would treat a date's day number as an
    // ordinary number, or the reverse, and give a wrong result without an error.
    unsupported(QStringLiteral("%1 of %2, whose type (date or number) is unknown").arg(QLatin1String(construct), value.body.trimmed()));
}

} // namespace db
