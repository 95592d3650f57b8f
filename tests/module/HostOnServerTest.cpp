// talvo-host and talvo-sql as an administrator and a user start them on a database
// server: the suite and its demo installed by talvo-sql into an empty database, the
// host then connecting there from the log-in settings alone, loading the module and
// opening its screen on the server's data. Skipped without a server (see
// support/TestServer.h; ctest -L server starts one).
#include "support/TestServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

class HostOnServer : public ::testing::Test {
protected:
    // A skip here keeps the test body from running, but TearDown() still runs, which is why it has
    // to ask m_created.
    void SetUp() override
    {
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server (TALVO_PG_SERVER or TALVO_PG_CLUSTER)";
        m_server = TestServer::fromEnvironment();
        // The process id keeps test processes that run at the same time on one server from sharing
        // a database.
        m_server.database = QStringLiteral("talvo_host_%1").arg(QCoreApplication::applicationPid());
        // Sent over the postgres database, because the new one does not exist yet. m_created is
        // set after this returns, so a failed creation is not followed by a drop.
        TestServer::run(m_server, QStringLiteral("postgres"),
                        QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(m_server.database));
        m_created = true;
    }

    void TearDown() override
    {
        // Also goes through postgres: PostgreSQL refuses to drop the database a session is
        // connected to.
        if (m_created)
            TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(m_server.database));
    }

    // Runs a program with the settings of a workstation of this server and returns both output
    // streams joined. A crash is reported as -1, because exitCode() has no meaning without a
    // normal exit.
    QString run(const QString& program, const QStringList& arguments, int& exitCode) const
    {
        QProcess process;
        process.setProcessEnvironment(TestServer::workstation(m_server));
        process.start(program, arguments);
        if (!process.waitForFinished(120000))
            process.kill();
        exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }

    suite::PostgresSuite::Server m_server;
    bool m_created = false;
};

TEST_F(HostOnServer, TheDemoInstalledByTalvoSqlOpensInTheHostFromTheSettingsAlone)
{
    int exitCode = 0;
    QString output = run(QStringLiteral(TALVO_SQL_PATH),
                         {QStringLiteral("--create-demo"), TestServer::serverName(m_server)}, exitCode);
    // Stops the test on failure, since the query and the host below both need the installed demo.
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("1000 solicitações"))) << output.toStdString();

    output = run(QStringLiteral(TALVO_SQL_PATH),
                 {TestServer::serverName(m_server),
                  QStringLiteral("select count(*) quantidade from talvo_mat.solicitacao_lote")},
                 exitCode);
    ASSERT_EQ(exitCode, 0) << output.toStdString();
    // The alias is written in lower case in the statement but printed in upper case, with the
    // value on the next line.
    EXPECT_TRUE(output.contains(QStringLiteral("QUANTIDADE\n270"))) << output.toStdString();

    // Neither --database nor --user is passed, so the host has to take both from the environment
    // that run() sets.
    output = run(QStringLiteral(TALVO_HOST_PATH),
                 {QStringLiteral("--module"), QStringLiteral(TALVO_MODULE_PATH), QStringLiteral("--verbose"),
                  QStringLiteral("--close-after"), QStringLiteral("500")},
                 exitCode);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // Each step is searched from the position of the one before, so the steps must also come in
    // this order.
    int from = 0;
    for (const char* step : {"connected", "module loaded", "synchronised; hand-over rows left: 0", "screen closed",
                             "module released and unloaded"}) {
        const int at = output.indexOf(QLatin1String(step), from);
        EXPECT_GE(at, 0) << step << "\n" << output.toStdString();
        from = qMax(from, at);
    }
    EXPECT_TRUE(output.contains(QStringLiteral("talvo_mat.solicitacao_lote"))) << "the lot list read the server";
}

} // namespace
