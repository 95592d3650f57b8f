#pragma once

#include "db/oracle/OracleTarget.h"

namespace db {

// PostgreSQL (15, with the orafce extension on the search path) as the Oracle
// adapter writes it. Schemas are real schemas; a package member is the function
// schema.package__member; dates are timestamp(0) without time zone, so days are
// added as intervals and two dates subtract to days; numbers are numeric, exact as
// Oracle's NUMBER once a division is made in numeric. orafce's functions are named
// in their schema (oracle.substr ...), because pg_catalog's namesakes, which
// behave otherwise, come first on any search path; where orafce's would go through
// timestamp with time zone (and so move a time that falls in a summer-time gap),
// the translation is written out instead.
class PostgresTarget : public OracleTarget {
public:
    QString backendName() const override { return QStringLiteral("PostgreSQL"); }

    QString objectName(const QStringList& parts) const override;
    QString indexName(const QStringList& parts) const override;
    QString schemaColumn(const QStringList& parts) const override;
    bool qualifiesByMappedName() const override { return false; }
    QString parameter(const QString& name, int number) const override;

    QString noStatement() const override { return QStringLiteral("SELECT NULL WHERE false"); }
    QString setRole(const QString& roleLiteral, const QString& passwordLiteral) const override;
    QString alwaysTrue() const override { return QStringLiteral("true"); }
    QString limit(const QString& count) const override;
    QString rowGenerator(const QString& lastLevel) const override;
    QString parenthesizedQuery(const QString& lead, const QString& inner, const QString& close) const override;
    bool subSelectNeedsAlias() const override { return true; }
    QString quotedIdentifier(const QString& quoted) const override;

    QString sysdate() const override { return QStringLiteral("localtimestamp(0)"); }
    QString user() const override { return QStringLiteral("upper(session_user)"); }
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

    bool rewritesColumnTypes() const override { return true; }
    QString columnType(const QString& oracleType, const QStringList& sizes) const override;
    bool keepsViewColumnTypes() const override { return false; }
    QStringList createSchema(const QString& schema) const override;
    QStringList createSequence(const QString& name, const QString& start, const QString& increment) const override;
    QString dropSequence(const QString& name) const override;
    QString dropCascade() const override { return QStringLiteral(" CASCADE"); }
    QStringList beforeDropColumn(const QString&) const override { return {}; }
    QString columnName(const QString& name, bool quoted) const override;
    QString setDateLanguage(const QString& language) const override;

    // Oracle's text of a number: no zero before the point, no trailing zeros (.5, 3.5).
    static QString numberText(const QString& number);
    // A value read as a timestamp: a parameter or an untyped value is cast.
    static QString asTimestamp(const OracleFragment& value);
    static QString asText(const OracleFragment& value);
    static QString asNumeric(const OracleFragment& value);
};

} // namespace db
