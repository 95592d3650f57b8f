/*
 * Runs one statement on a connection known by name and hands back as much of the result as a test
 * needs. Every call goes through prepared, which sets the text and then binds the parameters. Only
 * open gives the caller a live query to own; the other calls drop theirs on return.
 */
#pragma once

#include "db/Query.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <memory>

// Oracle SQL through the engine, as the module sends it: one query on a named
// connection, parameters bound by name.
class SuiteSql {
public:
    static std::unique_ptr<db::Query> open(const QString& connection, const QString& sql, const QVariantMap& params = {})
    {
        auto query = prepared(connection, sql, params);
        query->open();
        return query;
    }

    static QVariant value(const QString& connection, const QString& sql, const QVariantMap& params = {})
    {
        auto query = open(connection, sql, params);
        // No rows gives an invalid QVariant, which also answers true to isNull and 0 to toInt.
        return query->isEmpty() ? QVariant() : query->field(0).value();
    }

    static void exec(const QString& connection, const QString& sql, const QVariantMap& params = {})
    {
        prepared(connection, sql, params)->execSql();
    }

    static QStringList columns(const QString& connection, const QString& sql)
    {
        QStringList names;
        for (const QString& name : open(connection, sql)->fieldNames())
            names << name.toUpper();
        return names;
    }

private:
    static std::unique_ptr<db::Query> prepared(const QString& connection, const QString& sql, const QVariantMap& params)
    {
        auto query = std::make_unique<db::Query>(connection);
        query->sql().setText(sql);
        // Keys come without the colon: "empresa" fills :empresa.
        for (auto it = params.begin(); it != params.end(); ++it)
            query->paramByName(it.key()).setValue(it.value());
        return query;
    }
};
