#pragma once

#include "db/FieldType.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QString>
#include <optional>

struct sqlite3;

namespace db {

// What the Oracle adapter knows of one SQLite database.
//
// Name mapping (all names without regard to case; mapped names are lower case):
//   schema.object              -> schema__object        (tables, views, sequences, functions)
//   schema.package.member      -> schema__package__member   (package functions and procedures)
//   object (no schema)         -> object
// Only a first part that is a registered schema is taken as a schema; any other
// dotted name (alias.column) is left as it is. A three-part name whose mapped
// form is not a registered function is schema.table.column.
class SqliteCatalog {
public:
    explicit SqliteCatalog(sqlite3* handle = nullptr) : m_handle(handle) {}

    void addSchema(const QString& schema);
    bool isSchema(const QString& name) const;
    static QString mapName(const QStringList& parts);  // {"talvo","pkg_talvo","get_empresa"} -> "talvo__pkg_talvo__get_empresa"

    void addFunction(const QString& mappedName);
    bool isFunction(const QString& mappedName) const;

    // Declared type of a table's column, read from the database (cached until
    // invalidate()); nullopt when the table or column is unknown.
    std::optional<FieldType> columnType(const QString& mappedTable, const QString& column) const;
    // The table's (or view's) columns in declaration order; empty when it is unknown.
    QStringList columnNames(const QString& mappedTable) const;
    bool hasTable(const QString& mappedTable) const;
    // Whether writing the table may take a sequence's next value: its definition (a
    // column default) or one of its triggers calls oracle_nextval.
    bool writesTakeSequenceValues(const QString& mappedTable) const;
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
