#pragma once

#include "db/oracle/SqlTranslation.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class OracleCatalog;


// The triggers that hold a table's declared sizes on SQLite (made by the driver from
// the declared types, see SqliteColumnRules): named here, so that DDL changing the
// table's columns can drop them first.
QStringList columnRuleTriggers(const QString& mappedTable);


// The Oracle-dialect adapter for SQLite. Translates the Oracle SQL the module
// sends: DUAL, SYSDATE, USER, sequence.NEXTVAL/CURRVAL, schema-qualified names and
// package members, anonymous blocks of calls, NVL, DECODE, TRUNC, TO_CHAR, TO_DATE,
// ADD_MONTHS, LAST_DAY, RPAD, SUBSTR, LISTAGG ... WITHIN GROUP, MINUS, date
// arithmetic in days, DELETE without FROM, SET ROLE ... IDENTIFIED BY ..., comments
// kept; NUMBER arithmetic in decimal; ANSI date literals, INSTR, TRIM ... FROM,
// TRANSLATE, CONCAT, ROUND of dates, WITH, ROWNUM as a limit or a row number,
// CONNECT BY LEVEL as a row generator, ALTER TABLE ADD/DROP/RENAME COLUMN, ALTER
// SESSION SET NLS_DATE_LANGUAGE. Anything it does not know fails with DbError
// (Syntax) naming the construct.
class OracleToSqlite {
public:
    explicit OracleToSqlite(const OracleCatalog& catalog) : m_catalog(catalog) {}
    SqlTranslation translate(const QString& oracleSql) const;
    // With the types of the bound values: a TRUNC or TO_CHAR of a parameter is
    // decided by its type. Without them (nullptr) such a construct only marks the
    // translation as dependsOnParameterTypes; with them, an untyped one fails.
    SqlTranslation translate(const QString& oracleSql, const ParameterTypes* parameterTypes) const;

private:
    const OracleCatalog& m_catalog;
};

} // namespace db
