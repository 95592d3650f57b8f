#include "db/oracle/PostgresTarget.h"

#include "db/oracle/OracleTranslatorText.h"

#include <QRegularExpression>

namespace db {

using namespace translation;

namespace {

bool isParameter(const QString& body)
{
    static const QRegularExpression parameter(QStringLiteral("^\\s*\\$\\d+\\s*$"));
    return parameter.match(body).hasMatch();
}

OracleFragment withoutLead(const OracleFragment& f)
{
    OracleFragment copy = f;
    copy.lead.clear();
    return copy;
}

} // namespace

// --- names ---------------------------------------------------------------------

// talvo.pkg_talvo.get_empresa is the function talvo.pkg_talvo__get_empresa.
QString PostgresTarget::objectName(const QStringList& parts) const
{
    QStringList lower;
    for (const QString& part : parts)
        lower << part.toLower();
    if (lower.size() == 3)
        return lower[0] + QLatin1Char('.') + lower[1] + QStringLiteral("__") + lower[2];
    return lower.join(QLatin1Char('.'));
}

// An index is made in its table's schema and is named without it.
QString PostgresTarget::indexName(const QStringList& parts) const
{
    return parts.last().toLower();
}

QString PostgresTarget::schemaColumn(const QStringList& parts) const
{
    return parts[0].toLower() + QLatin1Char('.') + parts[1].toLower() + QLatin1Char('.') + parts[2];
}

QString PostgresTarget::parameter(const QString&, int number) const
{
    return QStringLiteral("$%1").arg(number);
}

// --- statements and queries ------------------------------------------------------

// The suite's server function checks the password against the stored digest.
QString PostgresTarget::setRole(const QString& roleLiteral, const QString& passwordLiteral) const
{
    return QStringLiteral("SELECT talvo.set_role(%1, %2)").arg(roleLiteral, passwordLiteral);
}

QString PostgresTarget::limit(const QString& count) const
{
    return QStringLiteral(" LIMIT greatest(0, %1)").arg(count);
}

// One row at least, as Oracle gives for CONNECT BY LEVEL <= 0.
QString PostgresTarget::rowGenerator(const QString& lastLevel) const
{
    return QStringLiteral("FROM generate_series(1, greatest(1, %1)) AS oracle_connect(level)").arg(lastLevel);
}

QString PostgresTarget::parenthesizedQuery(const QString& lead, const QString& inner, const QString& close) const
{
    return lead + QLatin1Char('(') + inner + close;
}

// --- values ---------------------------------------------------------------------

QString PostgresTarget::dateLiteral(const QString& textLiteral, bool) const
{
    return QStringLiteral("CAST(%1 AS timestamp(0))").arg(textLiteral.trimmed());
}

QString PostgresTarget::sequenceValue(const QStringList& sequenceParts, bool next) const
{
    return (next ? QStringLiteral("nextval(") : QStringLiteral("currval(")) + sqlLiteral(objectName(sequenceParts))
           + QLatin1Char(')');
}

// Dates count in days: a number of days is an interval, two dates differ by the
// seconds between them over a day's (timestamps have no zone, so every day has
// 86,400). A date keeps whole seconds, as Oracle's does.
QString PostgresTarget::additive(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const
{
    const bool leftDate = left.type == FieldType::DateTime;
    const bool rightDate = right.type == FieldType::DateTime;
    const QString sign = op.body;
    if (leftDate && rightDate && sign == QLatin1String("-"))
        return QStringLiteral("(extract(epoch from (%1 -%2)) / 86400)").arg(asTimestamp(withoutLead(left)), asTimestamp(right));
    if (leftDate && !rightDate)
        return QStringLiteral("CAST(%1 %2 (%3) * interval '1 day' AS timestamp(0))")
            .arg(asTimestamp(withoutLead(left)), sign, right.full().trimmed());
    if (rightDate && !leftDate && sign == QLatin1String("+"))
        return QStringLiteral("CAST(%1 + (%2) * interval '1 day' AS timestamp(0))").arg(asTimestamp(right).trimmed(), left.body);
    return left.body + op.full() + right.full();
}

// A division is made in numeric, so 7 / 2 is 3.5 (integers would give 3).
QString PostgresTarget::multiplicative(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const
{
    if (op.body == QLatin1String("/"))
        return QStringLiteral("CAST(%1 AS numeric)").arg(left.body) + op.full() + right.full();
    return left.body + op.full() + right.full();
}

// concat skips nulls as Oracle's || does; what joins to nothing is null, as Oracle
// has no empty text. A call takes at most 100 arguments: longer runs are grouped.
QString PostgresTarget::concat(const QStringList& operands) const
{
    const auto calls = [](const QStringList& items, const auto& self) -> QString {
        constexpr int kGroup = 90;
        if (items.size() <= kGroup)
            return QStringLiteral("concat(") + items.join(QLatin1Char(',')) + QLatin1Char(')');
        QStringList groups;
        for (int first = 0; first < items.size(); first += kGroup)
            groups << self(items.mid(first, kGroup), self);
        return self(groups, self);
    };
    return QStringLiteral("nullif(%1, '')").arg(calls(operands, calls));
}

// Dates join as the session's date format shows them, numbers as Oracle writes
// them; a parameter is text.
QString PostgresTarget::concatOperand(const OracleFragment& operand) const
{
    if (operand.type == FieldType::DateTime)
        return operand.lead + QStringLiteral("to_char(%1, 'DD/MM/YYYY')").arg(operand.body);
    if (isNumeric(operand.type))
        return operand.lead + numberText(operand.body);
    if (isParameter(operand.body))
        return operand.lead + QStringLiteral("CAST(%1 AS text)").arg(operand.body);
    return operand.full();
}

// A precision is a limit: numeric(p,s) refuses what does not fit, as Oracle does.
QString PostgresTarget::cast(const QString& written, const QString&, const QString& typeName, const QStringList& sizes,
                             const QString& close) const
{
    if (typeName == QLatin1String("VARCHAR2") || typeName == QLatin1String("VARCHAR") || typeName == QLatin1String("CHAR"))
        return written + QStringLiteral(" text") + close;
    if (typeName == QLatin1String("INTEGER") || typeName == QLatin1String("INT"))
        return written + QStringLiteral(" numeric(38)") + close;
    if (typeName != QLatin1String("NUMBER") && typeName != QLatin1String("NUMERIC") && typeName != QLatin1String("DECIMAL"))
        return {};
    if (sizes.isEmpty())
        return written + QStringLiteral(" numeric") + close;
    const QString precision = sizes[0] == QLatin1String("*") ? QStringLiteral("38") : sizes[0];
    return written + QStringLiteral(" numeric(%1,%2)").arg(precision, sizes.value(1, QStringLiteral("0"))) + close;
}

QString PostgresTarget::extract(const QString& field, const QString& value) const
{
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS integer)").arg(field, value);
}

QString PostgresTarget::nullSafeEquals(const QString& left, const QString& right) const
{
    return QStringLiteral("(%1) IS NOT DISTINCT FROM (%2)").arg(left, right);
}

// --- helpers ----------------------------------------------------------------------

QString PostgresTarget::numberText(const QString& number)
{
    return QStringLiteral("regexp_replace(CAST(trim_scale(%1) AS text), '^(-?)0\\.', '\\1.')").arg(number);
}

QString PostgresTarget::asTimestamp(const OracleFragment& value)
{
    if (value.type == FieldType::DateTime && !isParameter(value.body))
        return value.full();
    return value.lead + QStringLiteral("CAST(%1 AS timestamp)").arg(value.body);
}

QString PostgresTarget::asText(const OracleFragment& value)
{
    if (value.type == FieldType::Text && !isParameter(value.body))
        return value.full();
    return value.lead + QStringLiteral("CAST(%1 AS text)").arg(value.body);
}

QString PostgresTarget::asNumeric(const OracleFragment& value)
{
    return value.lead + QStringLiteral("CAST(%1 AS numeric)").arg(value.body);
}

} // namespace db
