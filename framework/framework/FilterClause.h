#pragma once

#include "framework/FilterCriterion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

namespace db {
class Param;
class Query;
}

namespace framework {

// Turns the user's criteria into WHERE lines for a list query. A criterion is
// data, never SQL: the column must be one of the query's own fields and is
// written quoted, the operator comes from the fixed table below, and every value
// travels as a bound parameter typed by the class of its column.
class FilterClause {
public:
    // A value that is not a day for a date-time column.
    struct InvalidDate : std::runtime_error {
        InvalidDate() : std::runtime_error("invalid date") {}
    };
    // A criterion that cannot make a valid statement (unknown column or operator,
    // a number that is not one, an empty element in a list ...): the trial refuses it.
    struct Refused : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    struct BoundValue {
        QString name;
        QVariant value;  // invalid for null
        int type = 0;    // db::FieldType
    };

    // The operator words in the order the dialog lists them (alphabetical).
    static const QStringList& operatorWords();

    // query gives the field names and classes (it must be open); ownParams are the
    // names of the query's own parameters (those ahead of the WHERE marker, not an
    // earlier filter's), which the criteria's names must not take.
    FilterClause(const db::Query& query, const QStringList& ownParams);

    // The lines from the WHERE marker on ("/* Clausula WHERE */", "WHERE ", one
    // line per criterion); empty for no criteria. Throws InvalidDate or Refused.
    QStringList build(const QList<FilterCriterion>& criteria);
    const QList<BoundValue>& values() const { return m_values; }

    // Gives the bound values to a query whose SQL holds the built lines.
    void bindTo(db::Query& query) const;

private:
    QString line(const FilterCriterion& c, bool first);
    QString valuePart(const QString& op, const QString& value, int type);
    QString listPart(const QString& list, int type);
    QString addValue(const QVariant& value, int type);
    QVariant typed(const QString& text, int type) const;
    QString parameterPrefix(const QStringList& ownParams) const;

    const db::Query& m_query;
    QString m_prefix;
    QList<BoundValue> m_values;
};

} // namespace framework
