#pragma once

#include "db/FieldType.h"
#include "db/oracle/OracleFragment.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

// One ORDER BY key of LISTAGG ... WITHIN GROUP.
struct OracleOrderKey {
    QString expression;
    bool descending = false;
};

// The SQL a backend is written in, where backends differ: OracleTranslator reads
// the Oracle statement once and asks its target for the text of each construct
// whose form depends on the engine. Everything else (the statement's shape, the
// types it works out, the refusals) is shared. Texts given in are translated
// fragments; a target returns an empty text for a construct it cannot write, and
// the translator then refuses it by name.
class OracleTarget {
public:
    virtual ~OracleTarget() = default;

    // Named in refusals: "Oracle construct not supported on <backend>".
    virtual QString backendName() const = 0;

    // --- names -----------------------------------------------------------------
    // A schema object or package member, parts as written (schema, object[, member]).
    virtual QString objectName(const QStringList& parts) const = 0;
    // An index of CREATE INDEX (it lives in its table's schema on some engines).
    virtual QString indexName(const QStringList& parts) const = 0;
    // schema.table.column, the table read in FROM without an alias.
    virtual QString schemaColumn(const QStringList& parts) const = 0;
    // Whether alias.column is written with the qualifier OracleScope::sqliteQualifier
    // gives (an unaliased schema table known by its mapped name), or as written.
    virtual bool qualifiesByMappedName() const = 0;
    // The n-th (from 1) distinct parameter, written :name in Oracle.
    virtual QString parameter(const QString& name, int number) const = 0;

    // --- statements and queries -----------------------------------------------------
    virtual QString noStatement() const = 0;           // runs and does nothing
    virtual QString setRole(const QString& roleLiteral, const QString& passwordLiteral) const = 0;
    virtual QString alwaysTrue() const = 0;            // a condition put in place of ROWNUM <= n
    virtual QString limit(const QString& count) const = 0;
    virtual QString rowGenerator(const QString& lastLevel) const = 0;  // a FROM item with oracle_connect.level
    virtual QString parenthesizedQuery(const QString& lead, const QString& inner, const QString& close) const = 0;
    virtual bool subSelectNeedsAlias() const = 0;
    // A quoted identifier as written ("CÓDIGO", quotes included), as the target
    // must spell the same name.
    virtual QString quotedIdentifier(const QString& quoted) const = 0;

    // --- values -----------------------------------------------------------------
    virtual QString sysdate() const = 0;
    virtual QString user() const = 0;
    virtual QString dateLiteral(const QString& textLiteral, bool timestamp) const = 0;
    virtual QString sequenceValue(const QStringList& sequenceParts, bool next) const = 0;
    // a + b, a - b; op carries its lead. Types decide date arithmetic and exactness.
    virtual QString additive(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const = 0;
    virtual QString multiplicative(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const = 0;
    virtual QString concat(const QStringList& operands) const = 0;
    virtual QString concatOperand(const OracleFragment& operand) const = 0;
    // CAST(value AS type(sizes)): written is "CAST(value AS" as it came, typeName upper
    // case, close the ")" with its lead. Empty when the type is unknown.
    virtual QString cast(const QString& written, const QString& value, const QString& typeName,
                         const QStringList& sizes, const QString& close) const = 0;
    virtual QString extract(const QString& field, const QString& value) const = 0;
    virtual QString nullSafeEquals(const QString& left, const QString& right) const = 0;

    // --- functions --------------------------------------------------------------
    // An Oracle function by its upper-case name, or one of the forms the translator
    // has told apart: TRUNC_DATE, TRUNC_NUMBER, TO_CHAR_DATE, TO_CHAR_NUMBER,
    // ROUND_DATE, ROUND_NUMBER, SUM_WHOLE. The arguments as translated; the text
    // returned has no lead. Empty when the target does not know the function.
    virtual QString function(const QString& name, const std::vector<OracleFragment>& args) const = 0;
    virtual QString trimFrom(const QString& text, const QString& set, char side) const = 0;  // side: L, T, B
    virtual QString listagg(const QString& value, const QString& separator,
                            const std::vector<OracleOrderKey>& keys) const = 0;

    // --- DDL ---------------------------------------------------------------------
    // Whether declared types are rewritten (columnType) or kept as Oracle wrote them.
    virtual bool rewritesColumnTypes() const = 0;
    // A column's declared type; empty when the target has none for it.
    virtual QString columnType(const QString& oracleType, const QStringList& sizes) const = 0;
    virtual bool keepsViewColumnTypes() const = 0;     // stores computed view column types
    virtual QStringList createSchema(const QString& schema) const = 0;  // run before CREATE in a schema
    // The statements that create a sequence; the last one is the statement proper.
    virtual QStringList createSequence(const QString& name, const QString& start, const QString& increment) const = 0;
    virtual QString dropSequence(const QString& name) const = 0;
    virtual QString dropCascade() const = 0;           // DROP TABLE ... CASCADE CONSTRAINTS
    virtual QStringList beforeDropColumn(const QString& table) const = 0;
    virtual QString columnName(const QString& name, bool quoted) const = 0;
    virtual QString setDateLanguage(const QString& language) const = 0;
};

} // namespace db
