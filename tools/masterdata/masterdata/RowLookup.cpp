/*
 * Answers whether a row with given key values exists, through one statement prepared in the
 * constructor and bound anew for each question. With `remember` set, an answer is looked up in the
 * cache first and stored there afterwards. Each statement is read to its end before the method
 * returns.
 */
#include "masterdata/RowLookup.h"

#include "db/Database.h"
#include "db/NativeStatement.h"
#include "db/Param.h"

namespace masterdata {

namespace {

// The separator keeps the parts apart: without it the keys (1, 23) and (12, 3) would both read
// "123".
QString cacheKey(const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& value : values)
        parts << value.toString();
    return parts.join(QChar(0x1f));
}

} // namespace

RowLookup::RowLookup(db::Database& database, const QString& table, const QStringList& columns,
                     const QList<db::FieldType>& types, bool remember)
    : m_types(types), m_remember(remember)
{
    // Table and column names come from the kinds' descriptions, never from a file.
    QStringList conditions;
    // Columns a and b give "a = :k1 AND b = :k2".
    for (int i = 0; i < columns.size(); ++i) {
        m_parameters << QStringLiteral("k%1").arg(i + 1);
        conditions << QStringLiteral("%1 = :%2").arg(columns.at(i), m_parameters.last());
    }
    m_statement = database.prepare(
        QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, conditions.join(QStringLiteral(" AND "))));
}

// Defined here because the header only declares NativeStatement, and the unique_ptr needs the full
// type to delete it.
RowLookup::~RowLookup() = default;

// `values` must follow the order of the constructor's columns and not outnumber them. A remembered
// "no" is kept as well, so a row inserted later may go unseen by this object.
bool RowLookup::exists(const QVariantList& values)
{
    const QString key = m_remember ? cacheKey(values) : QString();
    if (m_remember) {
        const auto known = m_known.constFind(key);
        if (known != m_known.constEnd())
            return known.value();
    }
    for (int i = 0; i < values.size(); ++i) {
        db::Param param(m_parameters.at(i));
        param.setTypedValue(values.at(i), m_types.at(i));
        m_statement->bind(param);
    }
    const bool found = m_statement->step();
    // Read to the end, so no statement stays open on the connection between rows.
    while (m_statement->step()) {
    }
    if (!m_remember)
        return found;
    // A full cache is emptied whole, which costs only repeated queries.
    if (m_known.size() >= kRemembered)
        m_known.clear();
    m_known.insert(key, found);
    return found;
}

bool RowLookup::tableHasRows(db::Database& database, const QString& table)
{
    // ROWNUM = 1 stops at the first row, so a large table is not read through.
    const auto statement = database.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE ROWNUM = 1").arg(table));
    const bool any = statement->step();
    while (statement->step()) {
    }
    return any;
}

} // namespace masterdata
