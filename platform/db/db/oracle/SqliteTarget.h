/*
 * Inline overrides answer with fixed SQL text or a yes/no fact, and the rest build text from
 * translated operands in their own source files. The class declares no fields and its methods are
 * const, so an answer depends on the arguments alone. An empty string or list means that SQLite
 * has nothing to write at that point.
 */
#pragma once

#include "db/oracle/OracleTarget.h"

namespace db {

// SQLite as the Oracle adapter writes it: schema objects under their mapped names
// (talvo_mat__material), Oracle's functions, NUMBER arithmetic and sequences as the
// oracle_* functions the SQLite driver registers (OracleBuiltins), dates as Julian
// day numbers.
class SqliteTarget : public OracleTarget {
public:
    QString backendName() const override { return QStringLiteral("SQLite"); }

    QString objectName(const QStringList& parts) const override;
    QString indexName(const QStringList& parts) const override;
    QString schemaColumn(const QStringList& parts) const override;
    bool qualifiesByMappedName() const override { return true; }
    QString parameter(const QString& name, int number) const override;

    // A valid query that yields no row: SQLite reads the 0 as false.
    QString noStatement() const override { return QStringLiteral("SELECT NULL WHERE 0"); }
    QString setRole(const QString& roleLiteral, const QString& passwordLiteral) const override;
    // SQLite conditions are plain numbers, so 1 stands for true.
    QString alwaysTrue() const override { return QStringLiteral("1"); }
    QString limit(const QString& count) const override;
    QString rowGenerator(const QString& lastLevel) const override;
    QString parenthesizedQuery(const QString& lead, const QString& inner, const QString& close) const override;
    // SQLite accepts a subquery in FROM without an alias.
    bool subSelectNeedsAlias() const override { return false; }
    QString quotedIdentifier(const QString& quoted) const override { return quoted; }

    // 'now' is UTC, so 'localtime' is needed to follow the workstation's clock. Julian days begin
    // at noon, which puts midnight on a half: 2000-01-01 00:00 is 2451544.5, and adding 1 gives
    // the next midnight.
    QString sysdate() const override { return QStringLiteral("julianday('now','localtime')"); }
    QString user() const override { return QStringLiteral("oracle_user()"); }
    QString dateLiteral(const QString& textLiteral, bool timestamp) const override;
    QString sequenceValue(const QStringList& sequenceParts, bool next) const override;
    QString additive(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const override;
    QString multiplicative(const OracleFragment& left, const OracleFragment& op, const OracleFragment& right) const override;
    QString concat(const QStringList& operands) const override;
    QString concatOperand(const OracleFragment& operand) const override;
    QString cast(const QString& written, const QString& value, const QString& typeName, const QStringList& sizes,
                 const QString& close) const override;
    QString extract(const QString& field, const QString& value) const override;
    QString nullSafeEquals(const QString& left, const QString& right) const override;

    QString function(const QString& name, const std::vector<OracleFragment>& args) const override;
    QString trimFrom(const QString& text, const QString& set, char side) const override;
    QString listagg(const QString& value, const QString& separator, const std::vector<OracleOrderKey>& keys) const override;

    bool rewritesColumnTypes() const override { return false; }
    // Empty whatever the type, in step with rewritesColumnTypes() being false; answering true
    // there would need a real mapping here.
    QString columnType(const QString&, const QStringList&) const override { return {}; }
    bool keepsViewColumnTypes() const override { return true; }
    // SQLite has no CREATE SCHEMA; the schema lives on as the prefix of the mapped name, so there
    // is nothing to run.
    QStringList createSchema(const QString&) const override { return {}; }
    QStringList createSequence(const QString& name, const QString& start, const QString& increment) const override;
    QString dropSequence(const QString& name) const override;
    // SQLite's DROP TABLE takes no CASCADE clause.
    QString dropCascade() const override { return {}; }
    QStringList beforeDropColumn(const QString& table) const override;
    QString columnName(const QString& name, bool quoted) const override;
    QString setDateLanguage(const QString& language) const override;
};

} // namespace db
