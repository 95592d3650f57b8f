#include "db/postgresql/PostgresErrorMap.h"

#include <QHash>
#include <QRegularExpression>

namespace db {

namespace {

int raisedOracleCode(const QString& message)
{
    static const QRegularExpression code(QStringLiteral("^ORA-(\\d{5})\\b"));
    const QRegularExpressionMatch match = code.match(message);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// PostgreSQL gives one state (22008) and one text for every impossible date; the
// text names the field when it is one field that is wrong. A day that the month
// does not have (31/02) is the usual case and the default.
int dateFieldCode(const QString& message)
{
    if (message.contains(QLatin1String("month"), Qt::CaseInsensitive))
        return 1843;  // not a valid month
    if (message.contains(QLatin1String("hour"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("minute"), Qt::CaseInsensitive)
        || message.contains(QLatin1String("second"), Qt::CaseInsensitive))
        return 1851;  // time field out of range
    if (message.contains(QLatin1String("day of month"), Qt::CaseInsensitive))
        return 1847;  // day of month must be between 1 and last day of month
    return 1839;      // date not valid for month specified
}

// A foreign key fails on the child's side (no such parent) or on the parent's
// (it still has children); the server says which in the first words.
int foreignKeyCode(const QString& message)
{
    return message.startsWith(QLatin1String("insert or update on table")) ? 2291 : 2292;
}

} // namespace

int PostgresErrorMap::oracleCode(const QString& sqlState, const QString& message)
{
    if (const int raised = raisedOracleCode(message))
        return raised;
    static const QHash<QString, int> fixed{
        {QStringLiteral("22012"), 1476},  {QStringLiteral("22001"), 12899}, {QStringLiteral("22003"), 1438},
        {QStringLiteral("23505"), 1},     {QStringLiteral("23502"), 1400},  {QStringLiteral("23514"), 2290},
        {QStringLiteral("42P01"), 942},   {QStringLiteral("22P02"), 1722},  {QStringLiteral("2201F"), 1428},
        {QStringLiteral("40P01"), 60},    {QStringLiteral("57014"), 1013},  {QStringLiteral("57P01"), connectionLost},
        {QStringLiteral("57P02"), connectionLost}, {QStringLiteral("57P03"), notConnected},
        // A right the user lacks: a table's grant, or a row policy that refuses the new row.
        {QStringLiteral("42501"), insufficientPrivileges},
    };
    if (sqlState == QLatin1String("23503"))
        return foreignKeyCode(message);
    if (sqlState == QLatin1String("22008"))
        return dateFieldCode(message);
    if (sqlState.startsWith(QLatin1String("08")))
        return connectionLost;
    return fixed.value(sqlState, 0);
}

ErrorCategory PostgresErrorMap::category(const QString& sqlState)
{
    if (sqlState.startsWith(QLatin1String("23")))
        return ErrorCategory::Constraint;
    if (sqlState.startsWith(QLatin1String("08")) || sqlState.startsWith(QLatin1String("57P")))
        return ErrorCategory::Connection;
    static const QStringList notFound{QStringLiteral("42P01"), QStringLiteral("42703"), QStringLiteral("42883"),
                                      QStringLiteral("3F000"), QStringLiteral("42704"), QStringLiteral("3D000")};
    if (notFound.contains(sqlState))
        return ErrorCategory::NotFound;
    if (sqlState == QLatin1String("42601"))
        return ErrorCategory::Syntax;
    return ErrorCategory::Other;
}

} // namespace db
