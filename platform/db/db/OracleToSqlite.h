#pragma once

#include "db/FieldType.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class SqliteCatalog;

// The translation of one Oracle statement.
struct SqliteTranslation {
    // One SQLite statement; an anonymous block gives one per call it makes.
    QStringList statements;
    // Parameter names as written in the Oracle text (without ':'), distinct, in order
    // of first use; the SQLite statements use ":<name>" for each.
    QStringList parameterNames;
    // Result column types the adapter could tell from the expressions (SYSDATE,
    // TO_DATE, date columns, TRUNC of a date ...); Unknown where it cannot. Empty
    // for statements that return no rows.
    std::vector<FieldType> columnTypes;
};

// The Oracle-dialect adapter for SQLite. Translates the Oracle SQL the module
// sends: DUAL, SYSDATE, USER, sequence.NEXTVAL/CURRVAL, schema-qualified names and
// package members, anonymous blocks of calls, NVL, DECODE, TRUNC, TO_CHAR, TO_DATE,
// ADD_MONTHS, LAST_DAY, RPAD, SUBSTR, LISTAGG ... WITHIN GROUP, MINUS, date
// arithmetic in days, DELETE without FROM, SET ROLE ... IDENTIFIED BY ..., comments
// kept. Anything it does not know fails with DbError (Syntax) naming the construct.
class OracleToSqlite {
public:
    explicit OracleToSqlite(const SqliteCatalog& catalog) : m_catalog(catalog) {}
    SqliteTranslation translate(const QString& oracleSql) const;

private:
    const SqliteCatalog& m_catalog;
};

} // namespace db
