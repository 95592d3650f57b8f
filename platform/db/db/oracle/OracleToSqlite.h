#pragma once

#include "db/FieldType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

class OracleCatalog;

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
    // Result column names as the adapter saw them (aliases, column names), parallel
    // to columnTypes; used to type the columns of a sub-select in FROM.
    QStringList columnNames;
    // The translation looked at the type of a bound parameter (TRUNC(:d), :d + 1 ...):
    // it holds only for the parameter types it was made with.
    bool dependsOnParameterTypes = false;
    // DDL: the catalog and the cached translations are stale once it has run.
    bool changesSchema = false;
    // Never cached: the text carries a secret (SET ROLE ... IDENTIFIED BY).
    bool cacheable = true;
    // For a translation that carries a secret: its text with the secret masked,
    // the only form shown in logs and errors.
    QString maskedText;
    // It may take a sequence's next value: NEXTVAL written in it, or a write to a
    // table whose default or trigger takes one. Outside a transaction it runs in
    // one of its own, so that the number survives its failure (see SqliteConnection).
    bool usesSequences = false;
    // Schemas a CREATE statement introduces (CREATE TABLE talvo.x registers talvo).
    QStringList createdSchemas;
    // Tables whose columns the statement created or added: the driver makes their
    // declared sizes hold (VARCHAR2(n), NUMBER(p,s)) once it has run.
    QStringList sizedTables;
};

// The triggers that hold a table's declared sizes on SQLite (made by the driver from
// the declared types, see SqliteColumnRules): named here, so that DDL changing the
// table's columns can drop them first.
QStringList columnRuleTriggers(const QString& mappedTable);

// The types of the values bound to a statement's parameters, by lower-case name.
using ParameterTypes = QHash<QString, FieldType>;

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
    SqliteTranslation translate(const QString& oracleSql) const;
    // With the types of the bound values: a TRUNC or TO_CHAR of a parameter is
    // decided by its type. Without them (nullptr) such a construct only marks the
    // translation as dependsOnParameterTypes; with them, an untyped one fails.
    SqliteTranslation translate(const QString& oracleSql, const ParameterTypes* parameterTypes) const;

private:
    const OracleCatalog& m_catalog;
};

} // namespace db
