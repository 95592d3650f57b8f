/*
 * Answers what schemas, functions and columns exist by querying through m_lookup and keeping the
 * results in three caches. A table name is lowered, split into schema and object, and only then
 * looked up, so the first question about a table may load the schema list as well. The caches are
 * mutable because const questions fill them, and invalidate() empties them together.
 */
#include "db/postgresql/PostgresCatalog.h"

#include <QRegularExpression>

namespace db {

namespace {

// Splits table names and joins function names, so both sides of the mapping depend on it.
const QString kSeparator = QStringLiteral("__");

} // namespace

bool PostgresCatalog::isSchema(const QString& name) const
{
    loadSchemas();
    return m_schemas->contains(name.toLower());
}

bool PostgresCatalog::isFunction(const QString& mappedName) const
{
    loadFunctions();
    return m_functions->contains(mappedName.toLower());
}

// An unknown table and an unknown column both give nullopt; a column whose type is not recognised
// gives FieldType::Unknown instead.
std::optional<FieldType> PostgresCatalog::columnType(const QString& mappedTable, const QString& column) const
{
    const Table& found = table(mappedTable);
    const auto it = found.types.constFind(column.toLower());
    if (it == found.types.constEnd())
        return std::nullopt;
    return it.value();
}

// Names come in column order and in the server's own case, unlike the lowered keys used for types.
QStringList PostgresCatalog::columnNames(const QString& mappedTable) const
{
    return table(mappedTable).order;
}

// Loading first matters: the optional must hold a set before it is inserted into, and a set
// holding just this name would pass for the full list.
void PostgresCatalog::addSchema(const QString& schema)
{
    loadSchemas();
    m_schemas->insert(schema.toLower());
}

// Also ends the life of references handed out by table().
void PostgresCatalog::invalidate()
{
    m_schemas.reset();
    m_functions.reset();
    m_tables.clear();
}

FieldType PostgresCatalog::typeFromDeclaration(const QString& formattedType)
{
    const QString type = formattedType.toLower();
    // Must be tested before the general numeric prefix: numeric(10,0) matches and is Integer,
    // while numeric(10,2) and bare numeric fall through to Float.
    static const QRegularExpression wholeNumeric(QStringLiteral("^numeric\\(\\d+(,0)?\\)$"));
    if (type == QLatin1String("integer") || type == QLatin1String("bigint") || type == QLatin1String("smallint")
        || wholeNumeric.match(type).hasMatch())
        return FieldType::Integer;
    if (type.startsWith(QLatin1String("numeric")) || type == QLatin1String("double precision")
        || type == QLatin1String("real"))
        return FieldType::Float;
    if (type.startsWith(QLatin1String("timestamp")) || type == QLatin1String("date"))
        return FieldType::DateTime;
    if (type == QLatin1String("bytea"))
        return FieldType::Blob;
    if (type == QLatin1String("text"))
        return FieldType::Memo;
    // format_type writes varchar(40) as character varying(40), which the first prefix catches.
    if (type.startsWith(QLatin1String("character")) || type.startsWith(QLatin1String("varchar")))
        return FieldType::Text;
    return FieldType::Unknown;
}

std::pair<QString, QString> PostgresCatalog::schemaAndName(const QString& mappedName) const
{
    const QString lower = mappedName.toLower();
    const int split = lower.indexOf(kSeparator);
    // With schema talvo_mat known, talvo_mat__material splits at 9 into talvo_mat and material.
    // Only the first separator counts, and a name that starts with it, or whose prefix is no
    // schema, goes to public whole.
    if (split > 0 && isSchema(lower.left(split)))
        return {lower.left(split), lower.mid(split + kSeparator.size())};
    return {QStringLiteral("public"), lower};
}

const PostgresCatalog::Table& PostgresCatalog::table(const QString& mappedTable) const
{
    const QString key = mappedTable.toLower();
    const auto cached = m_tables.constFind(key);
    if (cached != m_tables.constEnd())
        return cached.value();
    const auto [schema, name] = schemaAndName(key);
    // Dropped columns stay in pg_attribute and system columns have numbers below 1, so both are
    // filtered out. Views are in pg_class too and are answered the same way.
    const Rows rows = m_lookup("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                               "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = $1 AND c.relname = $2 AND a.attnum > 0 AND NOT a.attisdropped "
                               "ORDER BY a.attnum",
                               {schema, name});
    Table made;
    for (const QStringList& row : rows) {
        made.order << row.at(0);
        made.types.insert(row.at(0).toLower(), typeFromDeclaration(row.at(1)));
    }
    // A table that was not found is cached as empty, so asking again costs no query until
    // invalidate().
    return m_tables.insert(key, made).value();
}

void PostgresCatalog::loadSchemas() const
{
    if (m_schemas)
        return;
    QSet<QString> schemas;
    // The escaped underscore is literal; unescaped it would match any character and hide a schema
    // called pgdata.
    for (const QStringList& row : m_lookup("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                                           "AND nspname NOT IN ('information_schema', 'public', 'oracle')",
                                           {}))
        schemas.insert(row.at(0).toLower());
    // Set only after the query succeeded, so a lookup that throws leaves the list to be read next
    // time.
    m_schemas = std::move(schemas);
}

// The routines the database itself defines: an extension's (orafce's) are the
// adapter's business, written by name where it knows them.
void PostgresCatalog::loadFunctions() const
{
    if (m_functions)
        return;
    QSet<QString> functions;
    // DISTINCT folds overloads, which share one name. Unlike in loadSchemas(), public is kept, as
    // its functions are mapped without a prefix.
    const Rows rows = m_lookup("SELECT DISTINCT n.nspname, p.proname FROM pg_proc p "
                               "JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE n.nspname NOT LIKE 'pg\\_%' AND n.nspname NOT IN ('information_schema', 'oracle') "
                               "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass "
                               "AND d.objid = p.oid AND d.deptype = 'e')",
                               {});
    for (const QStringList& row : rows) {
        const QString schema = row.at(0).toLower();
        const QString name = row.at(1).toLower();
        functions.insert(schema == QLatin1String("public") ? name : schema + kSeparator + name);
    }
    m_functions = std::move(functions);
}

} // namespace db
