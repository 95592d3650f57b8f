#include "framework/FilterClause.h"

#include "db/Decimal.h"
#include "db/Field.h"
#include "db/FieldType.h"
#include "db/Param.h"
#include "db/Query.h"
#include "framework/TitleSort.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <optional>

namespace framework {

namespace {

struct OperatorWord {
    const char* word;
    const char* sql;
    const char* before;  // added to the value of a LIKE
    const char* after;
};

// Sorted as the dialog lists them. Only these SQL operators reach the text.
const OperatorWord kOperators[] = {
    {"CONTENDO", "LIKE", "%", "%"},   {"DENTRO", "IN", "", ""},        {"DIFERENTE", "<>", "", ""},
    {"ENTRE", "BETWEEN", "", ""},     {"FINALIZADO", "LIKE", "%", ""}, {"IGUAL", "=", "", ""},
    {"INICIADO", "LIKE", "", "%"},    {"MAIOR", ">", "", ""},          {"MAIOR IGUAL", ">=", "", ""},
    {"MENOR", "<", "", ""},           {"MENOR IGUAL", "<=", "", ""},   {"NULO", "IS NULL", "", ""},
};

const OperatorWord* findOperator(const QString& word)
{
    for (const OperatorWord& o : kOperators) {
        if (word.trimmed() == QLatin1String(o.word))
            return &o;
    }
    return nullptr;
}

bool isText(int type)
{
    return type == int(db::FieldType::Text) || type == int(db::FieldType::Memo);
}

// Oracle's NUMBER holds up to 38 digits; a longer integer part is no number.
constexpr int kNumberDigits = 38;

bool isNumber(int type)
{
    return type == int(db::FieldType::Integer) || type == int(db::FieldType::Float);
}

// A number as a clerk writes one: digits with an optional sign and one decimal
// comma or point ("1,5" and "1.5" are both one and a half). Words a conversion
// would also take ("nan", "inf"), exponents and more digits than a NUMBER holds
// are no value of a number column.
std::optional<QVariant> parseNumber(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<db::Decimal> number = db::Decimal::parse(t);
    if (!number || number->integerDigits() > kNumberDigits)
        return std::nullopt;
    if (const std::optional<qint64> whole = number->toInteger())
        return QVariant(*whole);
    return QVariant(number->toDouble());
}

// A list element may carry the quotes a user types around text; the quotes are
// not part of the value.
QString unquoted(const QString& element)
{
    if (element.size() >= 2 && element.startsWith(QLatin1Char('\'')) && element.endsWith(QLatin1Char('\'')))
        return element.mid(1, element.size() - 2);
    return element;
}

// A percent sign or underscore the user types is that character, not a
// wildcard: only the dialog's own "%" match anything.
QString likeEscaped(const QString& text)
{
    QString out;
    for (QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += ch;
    }
    return out;
}

} // namespace

const QStringList& FilterClause::operatorWords()
{
    static const QStringList words = [] {
        QStringList w;
        for (const OperatorWord& o : kOperators)
            w << QString::fromLatin1(o.word);
        return w;
    }();
    return words;
}

FilterClause::FilterClause(const db::Query& query, const QStringList& ownParams)
    : m_query(query)
    , m_prefix(parameterPrefix(ownParams))
{
}

// The criteria's parameters follow the query's own ones and must never take
// one of their names.
QString FilterClause::parameterPrefix(const QStringList& ownParams) const
{
    QString prefix = QStringLiteral("pFiltro");
    auto clashes = [&ownParams](const QString& p) {
        for (const QString& own : ownParams) {
            if (own.startsWith(p, Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    while (clashes(prefix))
        prefix += QLatin1Char('X');
    return prefix;
}

QStringList FilterClause::build(const QList<FilterCriterion>& criteria)
{
    m_values.clear();
    QStringList lines;
    for (int i = 0; i < criteria.size(); ++i) {
        if (i == 0)
            lines << QString::fromLatin1(kWhereMarker) << QStringLiteral("WHERE ");
        lines << line(criteria[i], i == 0);
    }
    return lines;
}

QString FilterClause::line(const FilterCriterion& c, bool first)
{
    const db::Field* field = m_query.findField(c.campo.trimmed());
    if (c.campo.trimmed().isEmpty() || !field)
        throw Refused("unknown column");
    const OperatorWord* op = findOperator(c.operador);
    if (!op)
        throw Refused("unknown operator");
    QString connector;
    if (!first)
        connector = c.conector.trimmed() == QLatin1String("OU") ? QStringLiteral("OR") : QStringLiteral("AND");
    const int type = int(field->dataType());
    QString value;
    const QString word = QString::fromLatin1(op->word);
    if (word == QLatin1String("DENTRO")) {
        value = listPart(c.valor1, type);
    } else if (word != QLatin1String("NULO")) {
        if (QLatin1String(op->sql) == QLatin1String("LIKE") && isNumber(type))
            throw Refused("LIKE on a number");
        const bool like = QLatin1String(op->sql) == QLatin1String("LIKE");
        const QString v = like && isText(type) ? likeEscaped(c.valor1.trimmed()) : c.valor1.trimmed();
        const QString v1 = QString::fromLatin1(op->before) + v + QString::fromLatin1(op->after);
        value = addValue(typed(v1, type), type);
        if (like && isText(type))
            value += QStringLiteral(" ESCAPE '\\'");
        if (word == QLatin1String("ENTRE"))
            value += QStringLiteral(" AND ") + addValue(typed(c.valor2.trimmed(), type), type);
    }
    QString text = connector + QStringLiteral("  ") + quotedIdentifier(field->fieldName()) + QLatin1Char(' ')
                   + QString::fromLatin1(op->sql);
    if (!value.isEmpty())
        text += QLatin1Char(' ') + value;
    return text;
}

// One parameter per element; an empty element (",," or a trailing comma) is no
// value the user meant, so the criterion is refused rather than guessed.
QString FilterClause::listPart(const QString& list, int type)
{
    QStringList markers;
    for (const QString& element : list.split(QLatin1Char(','))) {
        const QString v = unquoted(element.trimmed());
        if (v.isEmpty())
            throw Refused("empty list element");
        markers << addValue(typed(v, type), type);
    }
    return QLatin1Char('(') + markers.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString FilterClause::addValue(const QVariant& value, int type)
{
    const QString name = m_prefix + QString::number(m_values.size() + 1);
    m_values.append({name, value, type});
    return QLatin1Char(':') + name;
}

// Text as text (an empty text is null, as the database reads it); a date as
// the day it names; a number as a number.
QVariant FilterClause::typed(const QString& text, int type) const
{
    if (isText(type))
        return text.isEmpty() ? QVariant() : QVariant(text);
    if (type == int(db::FieldType::DateTime)) {
        QDate day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!day.isValid())
            day = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
        if (!day.isValid())
            throw InvalidDate();
        return QDateTime(day, QTime(0, 0));
    }
    if (const std::optional<QVariant> number = parseNumber(text))
        return *number;
    if (isNumber(type))
        throw Refused("not a number");
    // A computed column of no declared class compares as it was typed.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void FilterClause::bindTo(db::Query& query) const
{
    for (const BoundValue& v : m_values) {
        db::Param& p = query.paramByName(v.name);
        if (!v.value.isValid()) {
            p.clear();
            p.setDataType(isText(v.type) ? db::FieldType::Text : db::FieldType(v.type));
        } else {
            p.setValue(v.value);
        }
    }
}

} // namespace framework
