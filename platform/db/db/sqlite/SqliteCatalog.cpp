/*
 * Answers questions about names in one SQLite database: which schemas and functions have been
 * registered, and which columns and types a table or view has. Callers' names are lower-cased
 * first, so lookups ignore case. Column facts are read on first use into mutable caches, which
 * lets the const queries fill them. columnType() reads a table through readColumns(), which also
 * records the order that columnNames() and hasTable() answer from. invalidate() empties the caches
 * but keeps the registered schemas and functions.
 */
#include "db/sqlite/SqliteCatalog.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace db {

void SqliteCatalog::addSchema(const QString& schema)
{
    m_schemas.insert(schema.toLower());
}

bool SqliteCatalog::isSchema(const QString& name) const
{
    return m_schemas.contains(name.toLower());
}

void SqliteCatalog::addFunction(const QString& mappedName)
{
    m_functions.insert(mappedName.toLower());
}

bool SqliteCatalog::isFunction(const QString& mappedName) const
{
    return m_functions.contains(mappedName.toLower());
}

// nullopt means there is no such column; a column that exists without a recognised declared type
// gives FieldType::Unknown instead.
std::optional<FieldType> SqliteCatalog::columnType(const QString& mappedTable, const QString& column) const
{
    const QString table = mappedTable.toLower();
    auto it = m_tables.find(table);
    // A table that is not found is cached too, as an empty hash, so one created later stays
    // unknown until invalidate().
    if (it == m_tables.end())
        it = m_tables.insert(table, readColumns(table));
    const auto& columns = it.value();
    const auto found = columns.find(column.toLower());
    if (found == columns.end())
        return std::nullopt;
    return found.value();
}

QStringList SqliteCatalog::columnNames(const QString& mappedTable) const
{
    const QString table = mappedTable.toLower();
    auto it = m_columnOrder.find(table);
    if (it == m_columnOrder.end()) {
        // Called for its side effect: the first read of a table fills m_columnOrder. With a null
        // handle or a failed prepare the entry is still missing afterwards, and the result is an
        // empty list.
        columnType(table, QString());
        it = m_columnOrder.find(table);
    }
    return it == m_columnOrder.end() ? QStringList() : it.value();
}

bool SqliteCatalog::hasTable(const QString& mappedTable) const
{
    return !columnNames(mappedTable).isEmpty();
}

bool SqliteCatalog::writesTakeSequenceValues(const QString& mappedTable) const
{
    const QString table = mappedTable.toLower();
    const auto known = m_takesSequenceValues.constFind(table);
    if (known != m_takesSequenceValues.constEnd())
        return known.value();
    bool takes = false;
    sqlite3_stmt* stmt = nullptr;
    // Searches the stored CREATE text of the table, where a column default may call
    // oracle_nextval, and of the triggers attached to the table.
    const char* sql = "SELECT 1 FROM sqlite_master WHERE ((type = 'table' AND lower(name) = ?1) OR (type = 'trigger' AND "
                      "lower(tbl_name) = ?1)) AND instr(lower(sql), 'oracle_nextval') > 0 LIMIT 1";
    if (m_handle && sqlite3_prepare_v2(m_handle, sql, -1, &stmt, nullptr) == SQLITE_OK) {
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        takes = sqlite3_step(stmt) == SQLITE_ROW;
    }
    sqlite3_finalize(stmt);
    // A false answer is cached as well, including the one given when the query could not be
    // prepared.
    m_takesSequenceValues.insert(table, takes);
    return takes;
}

void SqliteCatalog::invalidate()
{
    // The first two must be cleared together: a leftover m_tables entry would keep columnType()
    // from rereading the table, and columnNames() would then find no order and return an empty
    // list.
    m_tables.clear();
    m_columnOrder.clear();
    m_takesSequenceValues.clear();
}

QHash<QString, FieldType> SqliteCatalog::readColumns(const QString& table) const
{
    QHash<QString, FieldType> columns;
    QStringList order;
    if (!m_handle)
        return columns;
    // table_info takes the table name as an argument of the table-valued function,
    // so the name travels bound like any other value.
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT name, type FROM pragma_table_info(?1)";
    if (sqlite3_prepare_v2(m_handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return columns;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
        columns.insert(column.toLower(), typeFromDeclaration(type));
        // The order list keeps each name as declared, while the type hash is keyed in lower case.
        order << column;
    }
    sqlite3_finalize(stmt);
    m_columnOrder.insert(table, order);
    addViewColumnTypes(table, columns);
    return columns;
}

// Computed columns of views carry no declared type; the adapter recorded the
// types it knew when the view was created.
void SqliteCatalog::addViewColumnTypes(const QString& view, QHash<QString, FieldType>& columns) const
{
    sqlite3_stmt* stmt = nullptr;
    const char* sql = "SELECT column_name, column_type FROM oracle_view_columns WHERE view_name = ?1";
    if (sqlite3_prepare_v2(m_handle, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return;  // no view was created through the adapter
    const QByteArray name = view.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        // The keys are lower case and the recorded name is looked up as it stands, so it must be
        // lower case to match. A recognised declared type wins over the recorded one.
        const auto it = columns.find(column);
        if (it != columns.end() && it.value() == FieldType::Unknown)
            it.value() = typeFromDeclaration(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
    }
    sqlite3_finalize(stmt);
}

FieldType SqliteCatalog::typeFromDeclaration(const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return FieldType::Unknown;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return FieldType::DateTime;
    // The order of the tests counts: LONG must be the whole text here, so that LONG RAW goes on to
    // the Blob test.
    if (t.contains(QLatin1String("CLOB")) || t == QLatin1String("LONG"))
        return FieldType::Memo;
    if (t.contains(QLatin1String("BLOB")) || t.startsWith(QLatin1String("RAW")) || t == QLatin1String("LONG RAW"))
        return FieldType::Blob;
    if (t.contains(QLatin1String("CHAR")) || t.startsWith(QLatin1String("TEXT")))
        return FieldType::Text;
    if (t.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (t.startsWith(QLatin1String("NUMBER")) || t.startsWith(QLatin1String("NUMERIC"))
        || t.startsWith(QLatin1String("DECIMAL"))) {
        // NUMBER(p) and NUMBER(p,0) hold whole numbers; a bare NUMBER or a scale holds fractions.
        static const QRegularExpression precision(QStringLiteral("^\\w+\\s*\\(\\s*(\\d+|\\*)\\s*(?:,\\s*(\\d+)\\s*)?\\)$"));
        // NUMBER(10) captures no scale and NUMBER(10,0) a zero one, so both are Integer, while
        // NUMBER(10,2) is Float. With * as the precision the scale must be written out:
        // NUMBER(*,0) is Integer, NUMBER(*) is Float.
        const auto m = precision.match(t);
        if (m.hasMatch() && (m.captured(2).isEmpty() || m.captured(2).toInt() == 0) && m.captured(1) != QLatin1String("*"))
            return FieldType::Integer;
        if (m.hasMatch() && m.captured(1) == QLatin1String("*") && m.captured(2) == QLatin1String("0"))
            return FieldType::Integer;
        return FieldType::Float;
    }
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("DOUBLE")))
        return FieldType::Float;
    return FieldType::Unknown;
}

int SqliteCatalog::sizeFromDeclaration(const QString& declaredType)
{
    // The pattern is not anchored, so NVARCHAR2(40), CHAR(40) and VARCHAR2(40 CHAR) all give 40;
    // NUMBER(10) contains no CHAR and gives 0.
    static const QRegularExpression width(QStringLiteral("CHAR2?\\s*\\(\\s*(\\d+)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = width.match(declaredType);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace db
