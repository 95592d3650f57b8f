#pragma once

#include "db/FieldType.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// The translation of one Oracle statement for a backend.
struct SqlTranslation {
    // One backend statement; an anonymous block gives one per call it makes.
    QStringList statements;
    // Parameter names as written in the Oracle text (without ':'), distinct, in order
    // of first use; SQLite statements use ":<name>" for each, PostgreSQL ones
    // "$n" for the n-th name of this list.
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


// The types of the values bound to a statement's parameters, by lower-case name.
using ParameterTypes = QHash<QString, FieldType>;

} // namespace db
