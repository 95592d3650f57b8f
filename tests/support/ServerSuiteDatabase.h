#pragma once

#include "suite/PostgresSuite.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>

struct pg_conn;

// The suite database of one test on the test server (TestServer): a copy of a
// template database made once for a given content (the suite installed and a demo
// file copied in), so that a test pays for a CREATE DATABASE only. The first test
// process to need a template builds it under an advisory lock; the others wait and
// copy it. The copy is dropped with the object.
//
// Templates are named after a key the caller derives from everything that makes
// their content (options, scripts, the test program's build), and a ctest run's
// cluster start drops those of earlier runs.
class ServerSuiteDatabase {
public:
    using Fill = std::function<void(const QString& serverName)>;

    // fill(serverName) fills a new database with the suite; it runs only when the
    // template for the key does not exist yet. Throws std::runtime_error.
    ServerSuiteDatabase(const QString& templateKey, const Fill& fill);
    ~ServerSuiteDatabase();
    ServerSuiteDatabase(const ServerSuiteDatabase&) = delete;
    ServerSuiteDatabase& operator=(const ServerSuiteDatabase&) = delete;

    QString name() const { return m_name; }
    // The engine's SERVER NAME of the copy (socket folder:port/database).
    QString serverName() const;
    const suite::PostgresSuite::Server& server() const { return m_server; }

    // The test fixtures' native SQL (the embedded database's mapped names
    // schema__object, numbered parameters ?N), run on the copy as the server's
    // owner, outside row policies. The owner is also the suite's user TALVO, whose
    // writes need the application role: the session enables it with the password.
    void setRolePassword(const QString& password) { m_rolePassword = password; }
    void execNative(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariant nativeValue(const QString& sql, std::initializer_list<QVariant> values = {});
    QVariantList nativeColumn(const QString& sql, std::initializer_list<QVariant> values = {});

    // The same SQL in the server's dialect.
    static QString serverSql(const QString& nativeSql);

private:
    static QString ensureTemplate(const suite::PostgresSuite::Server& server, const QString& templateKey,
                                  const Fill& fill);
    pg_conn* ownerConnection();

    suite::PostgresSuite::Server m_server;
    QString m_name;
    pg_conn* m_owner = nullptr;
    QString m_rolePassword;
};
