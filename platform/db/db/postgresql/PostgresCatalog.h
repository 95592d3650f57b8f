#pragma once

#include "db/FieldType.h"
#include "db/oracle/OracleCatalog.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {

// What the Oracle adapter knows of one PostgreSQL database (see OracleCatalog for
// the name mapping): schemas, routines and table columns read from pg_catalog on
// first use and kept until invalidate(). A mapped name "schema__object" is the
// object of that schema; any other is looked up in public.
//
// The catalog reads through its connection with a lookup function (statement,
// text parameters -> rows of text), so it never builds SQL from a name.
class PostgresCatalog : public OracleCatalog {
public:
    using Rows = QList<QStringList>;
    using Lookup = std::function<Rows(const char* sql, const QStringList& params)>;

    explicit PostgresCatalog(Lookup lookup) : m_lookup(std::move(lookup)) {}

    bool isSchema(const QString& name) const override;
    bool isFunction(const QString& mappedName) const override;
    std::optional<FieldType> columnType(const QString& mappedTable, const QString& column) const override;
    QStringList columnNames(const QString& mappedTable) const override;
    // Sequences are outside transactions on PostgreSQL already: no write needs
    // the special handling this answer asks for.
    bool writesTakeSequenceValues(const QString&) const override { return false; }

    void addSchema(const QString& schema);
    void invalidate();

    // A column's type as pg_catalog's format_type writes it: numeric(10,0), integer
    // and bigint -> Integer; numeric, double precision, real -> Float; varchar and
    // char -> Text; text (a CLOB) -> Memo; timestamp and date -> DateTime; bytea -> Blob.
    static FieldType typeFromDeclaration(const QString& formattedType);

private:
    struct Table {
        QStringList order;
        QHash<QString, FieldType> types;
    };
    std::pair<QString, QString> schemaAndName(const QString& mappedName) const;
    const Table& table(const QString& mappedTable) const;
    void loadSchemas() const;
    void loadFunctions() const;

    Lookup m_lookup;
    mutable std::optional<QSet<QString>> m_schemas;
    mutable std::optional<QSet<QString>> m_functions;  // mapped names
    mutable QHash<QString, Table> m_tables;
};

} // namespace db
