#pragma once

#include "db/FieldType.h"
#include "db/oracle/OracleCatalog.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <optional>

struct sqlite3;

namespace db {

// What the Oracle adapter knows of one SQLite database (see OracleCatalog for the
// name mapping): schemas and server functions as the connection registers them,
// columns read from the file and cached until invalidate().
class SqliteCatalog : public OracleCatalog {
public:
    explicit SqliteCatalog(sqlite3* handle = nullptr) : m_handle(handle) {}

    void addSchema(const QString& schema);
    bool isSchema(const QString& name) const override;

    void addFunction(const QString& mappedName);
    bool isFunction(const QString& mappedName) const override;

    // Declared type of a table's column, read from the database (cached until
    // invalidate()); nullopt when the table or column is unknown.
    std::optional<FieldType> columnType(const QString& mappedTable, const QString& column) const override;
    // The table's (or view's) columns in declaration order; empty when it is unknown.
    QStringList columnNames(const QString& mappedTable) const override;
    bool hasTable(const QString& mappedTable) const;
    bool writesTakeSequenceValues(const QString& mappedTable) const override;
    void invalidate();

    // Maps a declared SQL type to a field type: DATE/TIMESTAMP -> DateTime,
    // NUMBER(p) with scale 0 / INTEGER -> Integer, NUMBER / REAL / FLOAT -> Float,
    // VARCHAR2 / CHAR / TEXT -> Text, CLOB -> Memo, BLOB -> Blob.
    static FieldType typeFromDeclaration(const QString& declaredType);
    // The declared width of a text type (VARCHAR2(40) -> 40); 0 when none.
    static int sizeFromDeclaration(const QString& declaredType);

private:
    sqlite3* m_handle;
    QSet<QString> m_schemas;
    QSet<QString> m_functions;
    QHash<QString, FieldType> readColumns(const QString& table) const;
    void addViewColumnTypes(const QString& view, QHash<QString, FieldType>& columns) const;

    mutable QHash<QString, QHash<QString, FieldType>> m_tables;
    mutable QHash<QString, QStringList> m_columnOrder;
    mutable QHash<QString, bool> m_takesSequenceValues;
};

} // namespace db
