#include "support/TestServer.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using suite::PostgresSuite;

QString TestServer::address()
{
    QString where = qEnvironmentVariable("TALVO_PG_SERVER");
    if (where.isEmpty() && !qEnvironmentVariable("TALVO_PG_CLUSTER").isEmpty()) {
        QFile file(qEnvironmentVariable("TALVO_PG_CLUSTER") + QStringLiteral("/server"));
        if (file.open(QIODevice::ReadOnly))
            where = QString::fromUtf8(file.readAll()).trimmed();
    }
    return where;
}

PostgresSuite::Server TestServer::fromEnvironment()
{
    const QString where = address();
    PostgresSuite::Server server;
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
    psql.closeWriteChannel();
    ASSERT_TRUE(psql.waitForFinished(120000));
    ASSERT_EQ(psql.exitCode(), 0) << psql.readAllStandardError().toStdString();
}
