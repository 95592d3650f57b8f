// SqliteTarget: Oracle's built-in functions, as SQLite's own or the driver's oracle_* ones.
#include "db/oracle/SqliteTarget.h"

#include "db/oracle/OracleTranslatorText.h"

#include <QHash>

namespace db {

using namespace translation;

// REPLACE and the trims need their arguments reshaped and are handled first; other names are
// looked up in the table and keep their arguments as they stand. Names are matched in upper case
// exactly. Keys such as TRUNC_DATE, TRUNC_NUMBER or SUM_WHOLE are not Oracle's own names, so the
// choice by operand type must be made before the call.
QString SqliteTarget::function(const QString& name, const std::vector<OracleFragment>& args) const
{
    // SQLite's max and min serve both GREATEST/LEAST and MAX/MIN: with several arguments they
    // compare within the row, with one they aggregate over rows.
    static const QHash<QString, QString> renamed{
        {"NVL", "ifnull"},          {"COALESCE", "coalesce"},      {"TO_NUMBER", "oracle_to_number"},
        {"ADD_MONTHS", "oracle_add_months"}, {"LAST_DAY", "oracle_last_day"}, {"MONTHS_BETWEEN", "oracle_months_between"},
        {"RPAD", "oracle_rpad"},    {"LPAD", "oracle_lpad"},       {"SUBSTR", "oracle_substr"},
        {"LENGTH", "length"},       {"UPPER", "upper"},            {"LOWER", "lower"},
        {"ABS", "abs"},             {"MOD", "oracle_mod"},         {"REMAINDER", "oracle_remainder"},
        {"GREATEST", "max"},        {"LEAST", "min"},              {"CHR", "char"},
        {"ASCII", "unicode"},       {"NULLIF", "nullif"},          {"COUNT", "count"},
        {"SUM", "oracle_sum"},      {"SUM_WHOLE", "sum"},          {"AVG", "oracle_avg"},
        {"MIN", "min"},             {"MAX", "max"},                {"ROW_NUMBER", "row_number"},
        {"RANK", "rank"},           {"DENSE_RANK", "dense_rank"},  {"INSTR", "oracle_instr"},
        {"SIGN", "oracle_sign"},    {"FLOOR", "oracle_floor"},     {"CEIL", "oracle_ceil"},
        {"POWER", "oracle_power"},  {"SQRT", "oracle_sqrt"},       {"LN", "oracle_ln"},
        {"LOG", "oracle_log"},      {"EXP", "oracle_exp"},         {"INITCAP", "oracle_initcap"},
        {"TRANSLATE", "oracle_translate"}, {"CONCAT", "oracle_concat"}, {"TO_DATE", "oracle_to_date"},
        {"TRUNC_DATE", "oracle_trunc_date"}, {"TRUNC_NUMBER", "oracle_trunc_number"},
        {"TO_CHAR_DATE", "oracle_to_char_date"}, {"TO_CHAR_NUMBER", "oracle_to_char_number"},
        {"ROUND_DATE", "oracle_round_date"}, {"ROUND_NUMBER", "oracle_round_number"}};
    static const QHash<QString, QString> trims{{"TRIM", "trim"}, {"LTRIM", "ltrim"}, {"RTRIM", "rtrim"}};

    // Needs at least two arguments. Oracle removes the matches when the replacement is missing or
    // null, while SQLite's replace wants three arguments and returns null if one is null, hence
    // the '' in both cases.
    if (name == QLatin1String("REPLACE")) {
        const QString with = args.size() == 3 ? QStringLiteral("ifnull(%1,'')").arg(args[2].full()) : QStringLiteral("''");
        // One arg() call fills all markers in a single pass, so a %1 inside an operand stays as
        // written; chained calls would replace it.
        return QStringLiteral("replace(%1,%2,%3)").arg(args[0].full(), args[1].full(), with);
    }
    // Oracle has no empty string: what trims to nothing is null.
    if (trims.contains(name))
        return QStringLiteral("nullif(%1(%2),'')").arg(trims.value(name), joinArguments(args));
    // A null string tells the caller the name has no mapping here.
    if (!renamed.contains(name))
        return {};
    return renamed.value(name) + QLatin1Char('(') + joinArguments(args) + QLatin1Char(')');
}

} // namespace db
