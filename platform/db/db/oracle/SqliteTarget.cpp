#include "db/oracle/SqliteTarget.h"

#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleToSqlite.h"
#include "db/oracle/OracleTranslatorText.h"

#include <QHash>

namespace db {

using namespace translation;

QString SqliteTarget::objectName(const QStringList& parts) const
{
    return OracleCatalog::mapName(parts);
}

QString SqliteTarget::indexName(const QStringList& parts) const
{
    return OracleCatalog::mapName(parts);
}

QString SqliteTarget::schemaColumn(const QStringList& parts) const
{
    return OracleCatalog::mapName(parts.mid(0, 2)) + QLatin1Char('.') + parts[2];
}

// By number: the SQLite driver makes each an anonymous "?" before compiling
// (SqliteParameterText), which SQLite does not look up by name, and binds it to
// the n-th name of the statement.
QString SqliteTarget::parameter(const QString&, int number) const
{
    return QLatin1Char('?') + QString::number(number);
}

QString SqliteTarget::setRole(const QString& roleLiteral, const QString& passwordLiteral) const
{
    return QStringLiteral("SELECT set_role(%1, %2)").arg(roleLiteral, passwordLiteral);
}

QString SqliteTarget::limit(const QString& count) const
{
    return QStringLiteral(" LIMIT max(0, %1)").arg(count);
}

QString SqliteTarget::rowGenerator(const QString& lastLevel) const
{
    return QStringLiteral("FROM (WITH RECURSIVE oracle_level(level) AS (SELECT 1 UNION ALL SELECT level + 1 "
                          "FROM oracle_level WHERE level < %1) SELECT level FROM oracle_level) oracle_connect")
        .arg(lastLevel);
}

// SQLite takes no parentheses around the members of a compound select.
QString SqliteTarget::parenthesizedQuery(const QString& lead, const QString& inner, const QString& close) const
{
    return lead + QStringLiteral("SELECT * FROM (") + inner + close;
}

QString SqliteTarget::dateLiteral(const QString& textLiteral, bool timestamp) const
{
    const QString format = timestamp ? QStringLiteral("'YYYY-MM-DD HH24:MI:SS'") : QStringLiteral("'YYYY-MM-DD'");
    return QStringLiteral("oracle_to_date(%1,%2)").arg(textLiteral, format);
}

// Sequences are rows of oracle_sequences, read by name.
QString SqliteTarget::sequenceValue(const QStringList& sequenceParts, bool next) const
{
    const QString function = next ? QStringLiteral("oracle_nextval") : QStringLiteral("oracle_currval");
    return function + QLatin1Char('(') + sqlLiteral(OracleCatalog::mapName(sequenceParts)) + QLatin1Char(')');
}

QString SqliteTarget::additive(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const
{
    if (isDecimalArithmetic(left.type, right.type))
        return decimalCall(op.body == QLatin1String("+") ? "oracle_add" : "oracle_sub", left.body, op.lead + right.full());
    return left.body + op.full() + right.full();
}

QString SqliteTarget::multiplicative(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const
{
    const bool divide = op.body == QLatin1String("/");
    if (left.type == FieldType::Integer && right.type == FieldType::Integer && !divide)
        return left.body + op.full() + right.full();
    return decimalCall(divide ? "oracle_div" : "oracle_mul", left.body, op.lead + right.full());
}

// SQLite caps a function's arguments (127 by default) and the nesting of calls
// (about 30) where Oracle lets a chain of || run on: a long chain becomes a tree
// of calls, a hundred operands each, a few levels deep even for 20,000 operands.
QString SqliteTarget::concat(const QStringList& operands) const
{
    constexpr int kGroup = 100;
    if (operands.size() <= kGroup)
        return QStringLiteral("oracle_concat(") + operands.join(QLatin1Char(',')) + QLatin1Char(')');
    QStringList groups;
    for (int first = 0; first < operands.size(); first += kGroup)
        groups << concat(operands.mid(first, kGroup));
    return concat(groups);
}

// A date joined to text is shown as Oracle's session date format would show it.
QString SqliteTarget::concatOperand(const OracleFragment& operand) const
{
    if (operand.type == FieldType::DateTime)
        return operand.lead + QStringLiteral("oracle_to_char_date(") + operand.body + QStringLiteral(", NULL)");
    return operand.full();
}

QString SqliteTarget::cast(const QString& written, const QString& value, const QString& typeName,
                           const QStringList& sizes, const QString& close) const
{
    if (typeName == QLatin1String("VARCHAR2") || typeName == QLatin1String("VARCHAR") || typeName == QLatin1String("CHAR"))
        return written + QStringLiteral(" TEXT") + close;
    if (typeName == QLatin1String("NUMBER") || typeName == QLatin1String("NUMERIC") || typeName == QLatin1String("DECIMAL")) {
        // A precision is a limit, as in Oracle: a value that does not fit is refused
        // (ORA-01438), never passed on as if the type had room for it.
        if (!sizes.isEmpty() && sizes[0] != QLatin1String("*"))
            return QStringLiteral("oracle_cast_number(%1, %2, %3").arg(value, sizes[0], sizes.value(1, QStringLiteral("0"))) + close;
        return written + QStringLiteral(" NUMERIC") + close;
    }
    if (typeName == QLatin1String("INTEGER") || typeName == QLatin1String("INT"))
        return written + QStringLiteral(" INTEGER") + close;
    return {};
}

// SQLite's strftime reads Julian day numbers.
QString SqliteTarget::extract(const QString& field, const QString& value) const
{
    static const QHash<QString, QString> formats{{"YEAR", "%Y"}, {"MONTH", "%m"}, {"DAY", "%d"}};
    return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(formats.value(field), value);
}

QString SqliteTarget::nullSafeEquals(const QString& left, const QString& right) const
{
    return QStringLiteral("(%1) IS (%2)").arg(left, right);
}

QString SqliteTarget::trimFrom(const QString& text, const QString& set, char side) const
{
    return QStringLiteral("oracle_trim(%1,%2,'%3')").arg(text, set, QChar::fromLatin1(side));
}

// oracle_listagg(x, sep, k, 'A'|'D', ...) orders the values itself.
QString SqliteTarget::listagg(const QString& value, const QString& separator, const std::vector<OracleOrderKey>& keys) const
{
    QString body = QStringLiteral("oracle_listagg(") + value + QLatin1Char(',')
                   + (separator.isEmpty() ? QStringLiteral("NULL") : separator);
    for (const OracleOrderKey& key : keys)
        body += QLatin1Char(',') + key.expression + (key.descending ? QStringLiteral(",'D'") : QStringLiteral(",'A'"));
    return body + QLatin1Char(')');
}

// Sequences live in the table oracle_sequences (one row each).
QStringList SqliteTarget::createSequence(const QString& name, const QString& start, const QString& increment) const
{
    return {QStringLiteral("CREATE TABLE IF NOT EXISTS oracle_sequences (name TEXT PRIMARY KEY, next_value INTEGER NOT NULL, "
                           "increment INTEGER NOT NULL)"),
            QStringLiteral("INSERT INTO oracle_sequences (name, next_value, increment) VALUES (%1, %2, %3)")
                .arg(sqlLiteral(name), start, increment)};
}

QString SqliteTarget::dropSequence(const QString& name) const
{
    return QStringLiteral("DELETE FROM oracle_sequences WHERE name = ") + sqlLiteral(name);
}

// The size rules of the table name the column: they go first, and are made again
// without it once the column has gone.
QStringList SqliteTarget::beforeDropColumn(const QString& table) const
{
    QStringList statements;
    for (const QString& trigger : columnRuleTriggers(table))
        statements << QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(trigger);
    return statements;
}

QString SqliteTarget::columnName(const QString& name, bool) const
{
    return QStringLiteral("\"%1\"").arg(name);
}

QString SqliteTarget::setDateLanguage(const QString& language) const
{
    return QStringLiteral("SELECT oracle_set_date_language(%1)").arg(sqlLiteral(language.toUpper()));
}

} // namespace db
