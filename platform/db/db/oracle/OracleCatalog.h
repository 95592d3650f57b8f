#pragma once

#include "db/FieldType.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db {

// What the Oracle adapter needs to know of the database it translates for: which
// first parts of a dotted name are schemas, which names are server functions, the
// declared types and order of a table's columns. The backend's driver answers.
//
// Name mapping (all names without regard to case; mapped names are lower case):
//   schema.object              -> schema__object        (tables, views, sequences, functions)
//   schema.package.member      -> schema__package__member   (package functions and procedures)
//   object (no schema)         -> object
// Only a first part that is a registered schema is taken as a schema; any other
// dotted name (alias.column) is left as it is. A three-part name whose mapped
// form is not a registered function is schema.table.column.
class OracleCatalog {
public:
    virtual ~OracleCatalog() = default;

    static QString mapName(const QStringList& parts);  // {"talvo","pkg_talvo","get_empresa"} -> "talvo__pkg_talvo__get_empresa"

    virtual bool isSchema(const QString& name) const = 0;
    virtual bool isFunction(const QString& mappedName) const = 0;
    // Declared type of a table's column; nullopt when the table or column is unknown.
    virtual std::optional<FieldType> columnType(const QString& mappedTable, const QString& column) const = 0;
    // The table's (or view's) columns in declaration order; empty when it is unknown.
    virtual QStringList columnNames(const QString& mappedTable) const = 0;
    // Whether writing the table may take a sequence's next value (a column default
    // or a trigger does): such a write must keep its number even when it fails.
    virtual bool writesTakeSequenceValues(const QString& mappedTable) const = 0;
};

} // namespace db
