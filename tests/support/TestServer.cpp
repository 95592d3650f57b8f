/*
 * Works out which PostgreSQL server the tests use and hands its address on in the forms they need:
 * a Server value, a SERVER NAME, the environment of a child process, or a psql run. address()
 * reads the environment, and perhaps a cluster's file, anew at each call, so nothing is cached
 * between tests. fromEnvironment builds on it and leaves the database for the caller to set.
 */
#include "support/TestServer.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#ifndef TALVO_TEST_PG_CLUSTER
#define TALVO_TEST_PG_CLUSTER ""
#endif

using suite::PostgresSuite;

QString TestServer::address()
{
    QString where = qEnvironmentVariable("TALVO_PG_SERVER");
    QString cluster = qEnvironmentVariable("TALVO_PG_CLUSTER");
    // A test run for the server (TALVO_TEST_BACKEND) finds the build's own cluster.
    if (cluster.isEmpty() && qEnvironmentVariable("TALVO_TEST_BACKEND") == QLatin1String("postgresql"))
        cluster = QStringLiteral(TALVO_TEST_PG_CLUSTER);
    // An address given directly wins over the cluster. If the cluster's file cannot be opened, the
    // address stays empty, which callers take as no server.
    if (where.isEmpty() && !cluster.isEmpty()) {
        QFile file(cluster + QStringLiteral("/server"));
        if (file.open(QIODevice::ReadOnly))
            where = QString::fromUtf8(file.readAll()).trimmed();
    }
    return where;
}

PostgresSuite::Server TestServer::fromEnvironment()
{
    const QString where = address();
    PostgresSuite::Server server;
    // The last colon splits host from port: /tmp/pg:5433 gives the folder /tmp/pg and port 5433,
    // while localhost alone gets 5432.
    const int colon = where.lastIndexOf(QLatin1Char(':'));
    server.host = colon > 0 ? where.left(colon) : where;
    server.port = colon > 0 ? where.mid(colon + 1).toInt() : 5432;
    server.user = qEnvironmentVariable("TALVO_PG_USER", QStringLiteral("talvo"));
    server.password = qEnvironmentVariable("PGPASSWORD");
    return server;
}

QString TestServer::serverName(const PostgresSuite::Server& server)
{
    return QStringLiteral("%1:%2/%3").arg(server.host).arg(server.port).arg(server.database);
}

QProcessEnvironment TestServer::workstation(const PostgresSuite::Server& server)
{
    // Starts from the inherited environment, so the child keeps such things as PATH, and then
    // overrides the log-in settings.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TALVO_DRIVER"), QStringLiteral("POSTGRESQL"));
    environment.insert(QStringLiteral("TALVO_SERVER_NAME"), serverName(server));
    environment.insert(QStringLiteral("TALVO_USER_NAME"), server.user);
    environment.insert(QStringLiteral("TALVO_SETTINGS"), QStringLiteral("/nonexistent/connection.ini"));
    if (!server.password.isEmpty())
        environment.insert(QStringLiteral("TALVO_PASSWORD"), server.password);
    // A role password from the tester's shell must not reach the child; a test that needs one adds
    // it itself.
    environment.remove(QStringLiteral("TALVO_ROLE_PASSWORD"));
    return environment;
}

// The assertions return from this function only. After a failure the test is marked as failed but
// its caller goes on.
void TestServer::run(PostgresSuite::Server server, const QString& database, const QString& sql)
{
    server.database = database;
    QStringList arguments = PostgresSuite::psqlArguments(server, QStringLiteral("test"));
    arguments.removeAll(QStringLiteral("--single-transaction"));  // CREATE DATABASE runs outside one
    QProcess psql;
    psql.setProcessEnvironment(PostgresSuite::psqlEnvironment(server));
    psql.start(QStringLiteral("psql"), arguments);
    ASSERT_TRUE(psql.waitForStarted());
    psql.write(sql.toUtf8());
    // psql reads its input to the end; with the channel left open it would wait for more until the
    // two minutes below run out.
    psql.closeWriteChannel();
    ASSERT_TRUE(psql.waitForFinished(120000));
    ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
}
