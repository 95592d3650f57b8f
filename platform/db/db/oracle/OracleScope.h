#pragma once

#include "db/oracle/OracleFragment.h"

#include <optional>
#include <vector>

namespace db {

class OracleCatalog;

// The row sources of one query block (tables, views and sub-selects of its FROM
// clause), with the enclosing block's scope for correlated references. Used to
// tell the types of the columns an expression reads.
class OracleScope {
public:
    OracleScope(const OracleCatalog& catalog, const OracleScope* outer) : m_catalog(catalog), m_outer(outer) {}

    void addTable(const QString& alias, const QString& mappedTable);
    void addSubSelect(const QString& alias, const OracleColumns& columns);
    bool hasAlias(const QString& name) const;
    // How a qualifier is written in SQLite: an unaliased schema table ("empresa" of
    // talvo_fis.empresa) is known there by its mapped name. Empty when unknown.
    QString sqliteQualifier(const QString& name) const;

    // Unknown when no source has the column (or its type is not declared).
    FieldType columnType(const QString& qualifier, const QString& column) const;
    // Appends the columns "*" (empty qualifier) or "qualifier.*" stands for.
    void expandStar(const QString& qualifier, OracleColumns& into) const;

    const OracleScope* outer() const { return m_outer; }

private:
    struct Source {
        QString alias;  // lower case
        QString table;  // mapped name; empty for a sub-select
        OracleColumns columns;
        QString qualifier;  // as written in SQLite
    };
    std::optional<FieldType> typeIn(const Source& source, const QString& column) const;
    void expandSource(const Source& source, OracleColumns& into) const;

    const OracleCatalog& m_catalog;
    const OracleScope* m_outer;
    std::vector<Source> m_sources;
};

} // namespace db
