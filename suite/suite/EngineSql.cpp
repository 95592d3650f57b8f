/*
 * Runs one statement at a time through a db::Query built by a shared helper, which sets the text
 * before binding the values by name.
 */
#include "suite/EngineSql.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"

#include <memory>

namespace suite {

namespace {

std::unique_ptr<db::Query> prepared(db::Database& database, const QString& sql, const QVariantMap& params)
{
    auto query = std::make_unique<db::Query>(database.connectionName());
    query->setSessionName(database.sessionName());
    query->sql().setText(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query->paramByName(it.key()).setValue(it.value());
    return query;
}

} // namespace

void EngineSql::exec(db::Database& database, const QString& sql, const QVariantMap& params)
{
    prepared(database, sql, params)->execSql();
}

// Reads the whole result through rows before taking one value, so it suits queries that return
// little. A missing row and a stored null look the same to the caller.
QVariant EngineSql::value(db::Database& database, const QString& sql, const QVariantMap& params)
{
    const QList<QVariantList> all = rows(database, sql, params);
    return all.isEmpty() || all.first().isEmpty() ? QVariant() : all.first().first();
}

QList<QVariantList> EngineSql::rows(db::Database& database, const QString& sql, const QVariantMap& params)
{
    auto query = prepared(database, sql, params);
    query->open();
    QList<QVariantList> result;
    // Rows are copied out, so the result outlives the query.
    for (; !query->eof(); query->next()) {
        QVariantList row;
        for (int i = 0; i < query->fieldCount(); ++i)
            row << query->field(i).value();
        result << row;
    }
    query->close();
    return result;
}

} // namespace suite
