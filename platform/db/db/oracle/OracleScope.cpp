/*
 * Keeps the row sources of a FROM clause in the order they were added and answers name and type
 * lookups against them. A table source stores only its mapped name and asks the catalog at each
 * lookup, while a sub-select carries its own column list; an empty table name tells the two apart.
 * Alias, qualifier and type lookups that match no source here go on to the enclosing scope, but
 * star expansion stays within this block.
 */
#include "db/oracle/OracleScope.h"

#include "db/oracle/OracleCatalog.h"

namespace db {

void OracleScope::addTable(const QString& alias, const QString& mappedTable)
{
    const QString table = mappedTable.toLower();
    QString key = alias.toLower();
    QString qualifier = alias;
    // Unaliased talvo_fis__empresa answers to "empresa" as it does in Oracle.
    if (key == table && key.contains(QLatin1String("__"))) {
        // Takes the text after the last double underscore as the lookup key. The full mapped name
        // stays as the qualifier, because without an alias SQLite knows the table by that name
        // only.
        key = key.section(QLatin1String("__"), -1);
        qualifier = table;
    }
    m_sources.push_back({key, table, {}, qualifier});
}

QString OracleScope::sqliteQualifier(const QString& name) const
{
    const QString lower = name.toLower();
    for (const Source& source : m_sources) {
        if (source.alias == lower)
            return source.qualifier;
    }
    return m_outer ? m_outer->sqliteQualifier(name) : QString();
}

void OracleScope::addSubSelect(const QString& alias, const OracleColumns& columns)
{
    m_sources.push_back({alias.toLower(), {}, columns, alias});
}

bool OracleScope::hasAlias(const QString& name) const
{
    const QString lower = name.toLower();
    for (const Source& source : m_sources) {
        if (source.alias == lower)
            return true;
    }
    return m_outer && m_outer->hasAlias(name);
}

FieldType OracleScope::columnType(const QString& qualifier, const QString& column) const
{
    const QString lower = qualifier.toLower();
    for (const Source& source : m_sources) {
        if (!lower.isEmpty() && source.alias != lower)
            continue;
        // An empty optional means the source lacks the column, so an unqualified search moves on
        // to the next source. A column found with type Unknown ends the search.
        if (const auto type = typeIn(source, column))
            return *type;
        // A matching alias hides the same alias in outer scopes, so a column missing from it must
        // not pick up a type from there.
        if (!lower.isEmpty())
            return FieldType::Unknown;
    }
    return m_outer ? m_outer->columnType(qualifier, column) : FieldType::Unknown;
}

void OracleScope::expandStar(const QString& qualifier, OracleColumns& into) const
{
    const QString lower = qualifier.toLower();
    bool found = false;
    for (const Source& source : m_sources) {
        if (lower.isEmpty() || source.alias == lower) {
            expandSource(source, into);
            found = true;
        }
    }
    // No match marks the list as not worked out, so it can't be mistaken for a query without
    // columns.
    if (!found)
        into.known = false;
}

std::optional<FieldType> OracleScope::typeIn(const Source& source, const QString& column) const
{
    if (!source.table.isEmpty())
        return m_catalog.columnType(source.table, column);
    for (int i = 0; i < source.columns.names.size(); ++i) {
        if (source.columns.names[i].compare(column, Qt::CaseInsensitive) == 0)
            return source.columns.types[size_t(i)];
    }
    return std::nullopt;
}

void OracleScope::expandSource(const Source& source, OracleColumns& into) const
{
    if (source.table.isEmpty()) {
        if (!source.columns.known)
            into.known = false;
        for (int i = 0; i < source.columns.names.size(); ++i)
            into.add(source.columns.names[i], source.columns.types[size_t(i)]);
        return;
    }
    const QStringList names = m_catalog.columnNames(source.table);
    if (names.isEmpty())
        into.known = false;
    // Oracle reports unquoted column names in upper case.
    for (const QString& name : names)
        into.add(name.toUpper(), m_catalog.columnType(source.table, name).value_or(FieldType::Unknown));
}

} // namespace db
