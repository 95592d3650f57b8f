#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

struct pg_conn;

// Statements of the tests' own set-up run on the server as its owner, with libpq
// (database creation, roles, the fixtures' native SQL): outside the engine, which
// speaks Oracle SQL only. Values are bound, never spliced into the text.
class PgOwnerSession {
public:
    static pg_conn* connect(const QString& host, int port, const QString& user, const QString& database);
    // Runs the statement; std::runtime_error with the server's message when it fails.
    static void exec(pg_conn* connection, const QString& sql, const QVariantList& values = {});
    // The first column of the first row as the embedded database stores it
    // (integers as qint64, exact numbers as qint64 or double, bytea as bytes, dates
    // as Julian day numbers), or null. Numbers bound where the statement takes a
    // date are Julian day numbers too.
    static QVariant value(pg_conn* connection, const QString& sql, const QVariantList& values = {});
    // The first column of every row, each as value() gives it.
    static QVariantList column(pg_conn* connection, const QString& sql, const QVariantList& values = {});
};
