// pg-dialect-check: translates Oracle statements (one a line on standard input) with
// the adapter's PostgreSQL target and writes one JSON object a line: {"sql": [...]}
// or {"error": "..."}. scripts/pg-dialect-check.py runs them on a server and
// compares the rows with the Oracle conformance table's expectations.
#include "db/DbError.h"
#include "db/oracle/OracleCatalog.h"
#include "db/oracle/OracleToPostgres.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The conformance table's fixture table (and the columns its rows add), typed as
// the suite's PostgreSQL catalog would answer.
class ConformanceCatalog : public db::OracleCatalog {
public:
    bool isSchema(const QString& name) const override { return name.toLower().startsWith(QLatin1String("talvo")); }
    bool isFunction(const QString&) const override { return false; }
    std::optional<db::FieldType> columnType(const QString& table, const QString& column) const override
    {
        if (table.toLower() != QLatin1String("talvo__preco") || !m_columns.contains(column.toLower()))
            return std::nullopt;
        return m_columns.value(column.toLower());
    }
    QStringList columnNames(const QString& table) const override
    {
        return table.toLower() == QLatin1String("talvo__preco") ? m_columns.keys() : QStringList();
    }
    bool writesTakeSequenceValues(const QString&) const override { return false; }

private:
    QHash<QString, db::FieldType> m_columns{
        {"codigo", db::FieldType::Integer}, {"nome", db::FieldType::Text},    {"valor", db::FieldType::Float},
        {"quantidade", db::FieldType::Float}, {"pedido", db::FieldType::Integer}, {"dia", db::FieldType::DateTime},
        {"sigla", db::FieldType::Text},     {"desconto", db::FieldType::Float}, {"preco_unitario", db::FieldType::Float}};
};

} // namespace

int main()
{
    const ConformanceCatalog catalog;
    const db::OracleToPostgres adapter(catalog);
    QTextStream in(stdin);
    QTextStream out(stdout);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        QJsonObject result;
        try {
            result[QStringLiteral("sql")] = QJsonArray::fromStringList(adapter.translate(line).statements);
        } catch (const db::DbError& e) {
            result[QStringLiteral("error")] = e.message();
        }
        out << QJsonDocument(result).toJson(QJsonDocument::Compact) << '\n';
    }
    return 0;
}
