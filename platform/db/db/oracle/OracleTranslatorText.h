#pragma once

// Small pieces of text work shared by the parts of OracleTranslator.
#include "db/FieldType.h"
#include "db/oracle/OracleFragment.h"
#include "db/oracle/SqlToken.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace db::translation {

// Words that end an expression or a name list, so they are never taken as aliases.
inline const QSet<QString>& clauseWords()
{
    static const QSet<QString> words{
        "FROM",  "WHERE",   "GROUP",   "ORDER",  "HAVING", "UNION", "MINUS",     "INTERSECT", "JOIN",
        "INNER", "LEFT",    "RIGHT",   "FULL",   "CROSS",  "NATURAL", "ON",      "USING",     "CONNECT",
        "START", "FOR",     "INTO",    "VALUES", "SET",    "AND",   "OR",        "NOT",       "THEN",
        "ELSE",  "END",     "WHEN",    "IS",     "IN",     "LIKE",  "BETWEEN",   "ASC",       "DESC",
        "NULLS", "WITHIN",  "OVER",    "PARTITION", "RETURNING", "WITH", "ESCAPE", "AS", "OUTER", "BY"};
    return words;
}

inline bool isNumeric(FieldType type)
{
    return type == FieldType::Integer || type == FieldType::Float;
}

inline QString unquoted(const SqlToken& token)
{
    if (token.kind != SqlTokenKind::QuotedIdentifier)
        return token.text;
    return token.text.mid(1, token.text.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
}

inline QString sqlLiteral(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

inline OracleFragment fragment(const QString& lead, const QString& body, FieldType type = FieldType::Unknown)
{
    OracleFragment f;
    f.lead = lead;
    f.body = body;
    f.type = type;
    return f;
}

// The type of a + b or a - b: days added to a date give a date, two dates give days.
inline FieldType additiveType(FieldType left, const QString& op, FieldType right)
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

// Numbers are Oracle's NUMBER: only whole numbers may use SQLite's own + - *
// (exact in 64 bits); anything else is computed in decimal by the oracle_*
// functions, and every division is (7 / 2 is 3.5, x / 0 fails with ORA-01476).
// Date arithmetic in days stays native: a Julian day is not a decimal quantity.
inline bool isDecimalArithmetic(FieldType left, FieldType right)
{
    if (left == FieldType::DateTime || right == FieldType::DateTime)
        return false;
    return !(left == FieldType::Integer && right == FieldType::Integer);
}

inline QString decimalCall(const char* function, const QString& left, const QString& right)
{
    return QLatin1String(function) + QLatin1Char('(') + left + QLatin1Char(',') + right + QLatin1Char(')');
}

// TO_CHAR and TRUNC formats tell dates from numbers by themselves: '09' or
// 'FM999G990D00' are number formats, 'MM' or 'DD/MM/YYYY' date formats.
inline std::optional<FieldType> kindOfFormat(const OracleFragment& format)
{
    if (format.type != FieldType::Text || !format.body.startsWith(QLatin1Char('\'')))
        return std::nullopt;
    static const QRegularExpression numberFormat(QStringLiteral("^'(FM)?[-+90.,DGSLC$ ]*(MI|PR)?'$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return numberFormat.match(format.body).hasMatch() ? FieldType::Float : FieldType::DateTime;
}

// Operands of + are evaluated in no fixed order; the elements of a braced list are
// evaluated in order, so consuming calls are joined through it.
inline QString inOrder(std::initializer_list<QString> parts)
{
    QString out;
    for (const QString& part : parts)
        out += part;
    return out;
}

inline QString joinArguments(const std::vector<OracleFragment>& args, size_t from = 0)
{
    QString out;
    for (size_t i = from; i < args.size(); ++i) {
        if (i > from)
            out += QLatin1Char(',');
        out += args[i].full();
    }
    return out;
}

} // namespace db::translation
