// PostgresTarget: Oracle's built-in functions, as PostgreSQL's own, orafce's
// (named in its schema, oracle.) or written out where neither behaves as Oracle's.
#include "db/oracle/PostgresTarget.h"

#include "db/oracle/OracleTranslatorText.h"
#include "db/oracle/PostgresDateFormat.h"

#include <QHash>

namespace db {

using namespace translation;

namespace {

using Args = std::vector<OracleFragment>;

QString arg(const Args& args, size_t i)
{
    return args[i].full().trimmed();
}

// The functions whose PostgreSQL namesake takes the same arguments to the same result.
const QHash<QString, QString>& sameFunctions()
{
    static const QHash<QString, QString> functions{
        {"NVL", "coalesce"},      {"COALESCE", "coalesce"},     {"ABS", "abs"},
        {"NULLIF", "nullif"},     {"COUNT", "count"},           {"SUM", "sum"},
        {"SUM_WHOLE", "sum"},     {"AVG", "avg"},               {"MIN", "min"},
        {"MAX", "max"},           {"ROW_NUMBER", "row_number"}, {"RANK", "rank"},
        {"DENSE_RANK", "dense_rank"}, {"MOD", "oracle.mod"},    {"REMAINDER", "oracle.remainder"},
        {"MONTHS_BETWEEN", "oracle.months_between"}};
    return functions;
}

bool isLiteral(const OracleFragment& f)
{
    return f.type == FieldType::Text && f.body.trimmed().startsWith(QLatin1Char('\''));
}

QString literalText(const OracleFragment& f)
{
    const QString body = f.body.trimmed();
    return body.mid(1, body.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

// 'NLS_DATE_LANGUAGE = ENGLISH' as TO_CHAR's third argument; empty when not a literal.
QString dateLanguage(const OracleFragment& f)
{
    return isLiteral(f) ? literalText(f).section(QLatin1Char('='), 1).trimmed() : QString();
}

QString call(const QString& function, const QStringList& args)
{
    return function + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// ADD_MONTHS keeps the time of day; from a month's last day it goes to the last day
// of the month reached, as Oracle's does (31/01 + 1 is 29/02, 28/02/2023 + 1 is 31/03).
QString addMonths(const QString& date, const QString& months)
{
    const QString shift = QStringLiteral("make_interval(months => CAST(trunc(%1) AS integer))").arg(months);
    return QStringLiteral("CASE WHEN date_trunc('day', %1) = date_trunc('month', %1) + interval '1 month - 1 day' "
                          "THEN date_trunc('month', %1) + %2 + interval '1 month - 1 day' + (%1 - date_trunc('day', %1)) "
                          "ELSE %1 + %2 END")
        .arg(date, shift);
}

QString lastDay(const QString& date)
{
    return QStringLiteral("(%1 + (date_trunc('month', %1) + interval '1 month - 1 day' - date_trunc('day', %1)))").arg(date);
}

// One call's arguments in the forms the functions below take them.
struct Call {
    const Args& args;
    QStringList all;   // every argument as written
    QStringList rest;  // all but the first
    QString text;      // the first as text, as a number, as a date
    QString number;
    QString date;
    bool sessionFormat = false;  // a second argument that is the null literal

    explicit Call(const Args& a) : args(a)
    {
        for (size_t i = 0; i < args.size(); ++i)
            all << arg(args, i);
        rest = all.mid(1);
        if (args.empty())
            return;
        text = PostgresTarget::asText(args[0]).trimmed();
        number = PostgresTarget::asNumeric(args[0]).trimmed();
        date = PostgresTarget::asTimestamp(args[0]).trimmed();
        sessionFormat = args.size() > 1 && args[1].isNullLiteral;
    }
    QString textArg(size_t i) const { return PostgresTarget::asText(args[i]).trimmed(); }
};

QString toDate(const Call& c)
{
    // to_timestamp reads the text in the session's time zone and the reading is
    // taken back as wall-clock time: right except inside a summer-time gap of
    // that zone, where the time comes back an hour later (PostgreSQL has no
    // zone-less parse with a format).
    const QString format = c.args.size() > 1 ? c.all[1] : QStringLiteral("'DD/MM/YYYY'");
    return QStringLiteral("CAST(to_timestamp(%1, %2) AS timestamp(0))").arg(c.text, format);
}

QString toCharDate(const Call& c)
{
    if (c.sessionFormat)
        return PostgresDateFormat::toChar(c.date, QStringLiteral("DD/MM/YYYY"), {});
    if (!isLiteral(c.args[1]))
        return call(QStringLiteral("to_char"), {c.date, c.all[1]});
    return PostgresDateFormat::toChar(c.date, literalText(c.args[1]), c.args.size() > 2 ? dateLanguage(c.args[2]) : QString());
}

// Null (not empty) when the name is not a date function.
QString dateFunction(const QString& name, const Call& c)
{
    if (name == QLatin1String("ADD_MONTHS"))
        return addMonths(c.date, c.all.value(1));
    if (name == QLatin1String("LAST_DAY"))
        return lastDay(c.date);
    if (name == QLatin1String("TO_DATE"))
        return toDate(c);
    if (name == QLatin1String("TRUNC_DATE"))
        return call(QStringLiteral("oracle.trunc"), QStringList{c.date} + c.rest);
    if (name == QLatin1String("ROUND_DATE"))
        return call(QStringLiteral("oracle.round"), QStringList{c.date} + c.rest);
    if (name == QLatin1String("TO_CHAR_DATE"))
        return toCharDate(c);
    return {};
}

// Oracle's GREATEST and LEAST are null when any argument is; PostgreSQL's skip nulls.
QString greatestOrLeast(const QString& name, const Call& c)
{
    QStringList nulls;
    for (const QString& a : c.all)
        nulls << QStringLiteral("(%1) IS NULL").arg(a);
    return QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END").arg(nulls.join(QStringLiteral(" OR ")), call(name.toLower(), c.all));
}

QString numberFunction(const QString& name, const Call& c)
{
    if (name == QLatin1String("TO_NUMBER"))
        return c.args.size() == 1 ? QStringLiteral("CAST(%1 AS numeric)").arg(c.text)
                                  : call(QStringLiteral("to_number"), QStringList{c.text} + c.rest);
    if (name == QLatin1String("TRUNC_NUMBER"))
        return call(QStringLiteral("trunc"), QStringList{c.number} + c.rest);
    if (name == QLatin1String("ROUND_NUMBER"))
        return call(QStringLiteral("round"), QStringList{c.number} + c.rest);
    if (name == QLatin1String("TO_CHAR_NUMBER"))
        return c.sessionFormat ? PostgresTarget::numberText(c.number) : call(QStringLiteral("to_char"), {c.number, c.all[1]});
    if (name == QLatin1String("GREATEST") || name == QLatin1String("LEAST"))
        return greatestOrLeast(name, c);
    static const QSet<QString> numeric{"SIGN", "FLOOR", "CEIL", "SQRT", "LN", "EXP"};
    if (numeric.contains(name))
        return call(name.toLower(), {c.number});
    if (name == QLatin1String("POWER") || name == QLatin1String("LOG"))
        return call(name.toLower(), QStringList{c.number} + c.rest);
    return {};
}

QString pad(const QString& name, const Call& c)
{
    QStringList padded{c.text, QStringLiteral("CAST(%1 AS integer)").arg(c.all[1])};
    if (c.args.size() > 2)
        padded << c.textArg(2);
    return QStringLiteral("nullif(%1, '')").arg(call(name.toLower(), padded));
}

QString replaceText(const Call& c)
{
    const QString with = c.args.size() == 3 ? QStringLiteral("coalesce(%1, '')").arg(c.all[2]) : QStringLiteral("''");
    return QStringLiteral("nullif(replace(%1, coalesce(%2, ''), %3), '')").arg(c.text, c.textArg(1), with);
}

// Oracle has no empty text: whatever PostgreSQL gives as '' comes back null.
QString textFunction(const QString& name, const Call& c)
{
    static const QSet<QString> plain{"UPPER", "LOWER", "INITCAP", "LENGTH", "ASCII"};
    if (plain.contains(name))
        return call(name.toLower(), {c.text});
    if (name == QLatin1String("SUBSTR"))
        return QStringLiteral("nullif(%1, '')").arg(call(QStringLiteral("oracle.substr"), QStringList{c.text} + c.rest));
    if (name == QLatin1String("INSTR"))
        return call(QStringLiteral("oracle.instr"), QStringList{c.text, c.textArg(1)} + c.all.mid(2));
    if (name == QLatin1String("RPAD") || name == QLatin1String("LPAD"))
        return pad(name, c);
    if (name == QLatin1String("TRIM"))
        return QStringLiteral("nullif(btrim(%1), '')").arg(c.text);
    if (name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM"))
        return QStringLiteral("nullif(%1, '')").arg(call(name.toLower(), QStringList{c.text} + c.rest));
    if (name == QLatin1String("REPLACE"))
        return replaceText(c);
    if (name == QLatin1String("CONCAT"))
        return QStringLiteral("nullif(concat(%1, %2), '')").arg(c.text, c.textArg(1));
    if (name == QLatin1String("TRANSLATE"))
        return call(QStringLiteral("translate"), {c.text, c.textArg(1), c.textArg(2)});
    if (name == QLatin1String("CHR"))
        return QStringLiteral("chr(CAST(%1 AS integer))").arg(c.all[0]);
    return {};
}

} // namespace

QString PostgresTarget::function(const QString& name, const std::vector<OracleFragment>& args) const
{
    const Call c(args);
    if (sameFunctions().contains(name))
        return call(sameFunctions().value(name), c.all);
    for (auto kind : {dateFunction, numberFunction, textFunction}) {
        QString written = kind(name, c);
        if (!written.isNull())
            return written;
    }
    return {};
}

QString PostgresTarget::trimFrom(const QString& text, const QString& set, char side) const
{
    const QString where = side == 'L' ? QStringLiteral("LEADING") : (side == 'T' ? QStringLiteral("TRAILING") : QStringLiteral("BOTH"));
    return QStringLiteral("nullif(trim(%1 CAST(%2 AS text) FROM CAST(%3 AS text)), '')").arg(where, set.trimmed(), text.trimmed());
}

QString PostgresTarget::listagg(const QString& value, const QString& separator, const std::vector<OracleOrderKey>& keys) const
{
    QStringList order;
    for (const OracleOrderKey& key : keys)
        order << key.expression.trimmed() + (key.descending ? QStringLiteral(" DESC") : QString());
    const QString between = separator.isEmpty() ? QStringLiteral("''") : QStringLiteral("coalesce(CAST(%1 AS text), '')").arg(separator.trimmed());
    return QStringLiteral("string_agg(CAST(%1 AS text), %2 ORDER BY %3)").arg(value.trimmed(), between, order.join(QStringLiteral(", ")));
}

// --- DDL -----------------------------------------------------------------------

// The types the suite's PostgreSQL schema is written in.
QString PostgresTarget::columnType(const QString& oracleType, const QStringList& sizes) const
{
    const QString size = sizes.value(0);
    if (oracleType == QLatin1String("VARCHAR2") || oracleType == QLatin1String("VARCHAR") || oracleType == QLatin1String("NVARCHAR2"))
        return size.isEmpty() ? QString() : QStringLiteral("varchar(%1)").arg(size);
    if (oracleType == QLatin1String("CHAR") || oracleType == QLatin1String("NCHAR"))
        return QStringLiteral("char(%1)").arg(size.isEmpty() ? QStringLiteral("1") : size);
    if (oracleType == QLatin1String("NUMBER") || oracleType == QLatin1String("NUMERIC") || oracleType == QLatin1String("DECIMAL")) {
        if (sizes.isEmpty())
            return QStringLiteral("numeric");
        const QString precision = size == QLatin1String("*") ? QStringLiteral("38") : size;
        return sizes.size() > 1 ? QStringLiteral("numeric(%1,%2)").arg(precision, sizes[1]) : QStringLiteral("numeric(%1)").arg(precision);
    }
    static const QHash<QString, QString> plain{{"INTEGER", "integer"}, {"INT", "integer"}, {"SMALLINT", "smallint"},
                                               {"DATE", "timestamp(0) without time zone"}, {"BLOB", "bytea"},
                                               {"RAW", "bytea"}, {"CLOB", "text"}, {"NCLOB", "text"}};
    return plain.value(oracleType);
}

QStringList PostgresTarget::createSchema(const QString& schema) const
{
    return {QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + schema};
}

QStringList PostgresTarget::createSequence(const QString& name, const QString& start, const QString& increment) const
{
    return {QStringLiteral("CREATE SEQUENCE %1 START WITH %2 INCREMENT BY %3").arg(name, start, increment)};
}

QString PostgresTarget::dropSequence(const QString& name) const
{
    return QStringLiteral("DROP SEQUENCE ") + name;
}

// Oracle folds an unquoted name to upper case and PostgreSQL to lower case: a
// quoted name all in upper case ("DESCRICAO", "CÓDIGO") is the unquoted one, and
// takes PostgreSQL's folding. Any other keeps its case.
QString PostgresTarget::quotedIdentifier(const QString& quoted) const
{
    return quoted == quoted.toUpper() ? quoted.toLower() : quoted;
}

QString PostgresTarget::columnName(const QString& name, bool quoted) const
{
    return quoted ? QStringLiteral("\"%1\"").arg(name) : name.toLower();
}

// PostgreSQL's to_char names months and days in English whatever the session's
// language: the setting is kept for the session, and only English names follow it.
QString PostgresTarget::setDateLanguage(const QString& language) const
{
    return QStringLiteral("SELECT set_config('talvo.nls_date_language', %1, false)").arg(sqlLiteral(language.toUpper()));
}

} // namespace db
