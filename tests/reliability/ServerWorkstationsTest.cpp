// Four workstations saving at once against one database server: each a process
// saving 500 lots of five requests, every lot with its lines in one transaction and
// its numbers from the server's sequences. Skipped without a server (see
// support/TestServer.h; ctest -L server starts one).
#include "support/TestServer.h"

#include "suite/DemoGenerator.h"
#include "suite/ServerDemo.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The fixture clones a template into a database named after the test's process id, fills it with
// demo data and drops it at the end. The test starts the writer processes together, waits for each
// to finish, then checks the result purely by counting rows over a connection of its own. Lots are
// recognised by the writer's description and requests by the growth since before the start, so
// rows from the demo data do not upset the totals.
constexpr int kWorkstations = 4;
constexpr int kLotsEach = 500;
constexpr int kLinesPerLot = 5;  // as the writer saves them

class ServerWorkstations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, but TearDown still runs; m_created is then false and
        // nothing is dropped.
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server (TALVO_PG_SERVER or TALVO_PG_CLUSTER)";
        m_server = TestServer::fromEnvironment();
        m_server.database = QStringLiteral("talvo_ws_%1").arg(QCoreApplication::applicationPid());
        TestServer::run(m_server, QStringLiteral("postgres"),
                        QStringLiteral("CREATE DATABASE %1 TEMPLATE talvo_template").arg(m_server.database));
        // Set before the demo data goes in, so a failure while filling still gets the database
        // dropped.
        m_created = true;
        suite::ServerDemo(TestServer::serverName(m_server), m_server.user, m_server.password)
            .create(suite::DemoGenerator::Options{});
    }

    void TearDown() override
    {
        // The check connection goes first: PostgreSQL refuses to drop a database that still has
        // sessions.
        m_database.reset();
        if (m_created)
            TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(m_server.database));
    }

    // Connects on first use and keeps the connection. The statement must yield one integer in its
    // first column.
    qint64 count(const QString& sql)
    {
        if (!m_database) {
            m_database = std::make_unique<db::Database>(QStringLiteral("WORKSTATIONS_CHECK"));
            m_database->setDriverName(QStringLiteral("POSTGRESQL"));
            m_database->params() << QStringLiteral("SERVER NAME=") + TestServer::serverName(m_server)
                                 << QStringLiteral("USER NAME=") + m_server.user;
            if (!m_server.password.isEmpty())
                m_database->params() << QStringLiteral("PASSWORD=") + m_server.password;
            m_database->open();
        }
        db::Query query(QStringLiteral("WORKSTATIONS_CHECK"));
        query.sql().setText(sql);
        query.open();
        return query.field(0).asInteger();
    }

    suite::PostgresSuite::Server m_server;
    bool m_created = false;
    std::unique_ptr<db::Database> m_database;
};

TEST_F(ServerWorkstations, FourSavingAtOnceKeepEveryNumberUniqueAndEverySaveWhole)
{
    const QString writerLots = QStringLiteral("select id_solicitacao_lote from talvo_mat.solicitacao_lote "
                                              "where descricao like 'crash %'");
    const qint64 requestsBefore = count(QStringLiteral("select count(*) from talvo_mat.solicitacao_compra"));
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWorkstations; ++i) {
        auto& writer = writers.emplace_back(std::make_unique<QProcess>());
        writer->setProcessEnvironment(TestServer::workstation(m_server));
        // start() does not wait for the process to end, so the writers overlap.
        writer->start(QStringLiteral(TALVO_CRASH_WRITER_PATH),
                      {TestServer::serverName(m_server), QStringLiteral("--count"), QString::number(kLotsEach)});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(600000));
        const QString output = QString::fromUtf8(writer->readAllStandardOutput() + writer->readAllStandardError());
        EXPECT_EQ(writer->exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("saved %1").arg(kLotsEach))) << output.toStdString();
    }

    EXPECT_EQ(count(QStringLiteral("select count(*) from (%1) l").arg(writerLots)), kWorkstations * kLotsEach)
        << "every lot saved";
    // 4 workstations x 500 lots x 5 lines = 10000 new requests.
    EXPECT_EQ(count(QStringLiteral("select count(*) from talvo_mat.solicitacao_compra")) - requestsBefore,
              qint64(kWorkstations) * kLotsEach * kLinesPerLot)
        << "every request saved";
    // Grouping sees only lots that have lines; one with none shows up in the totals above. The %
    // inside writerLots is followed by a quote, not a digit, so the second arg() still fills %2.
    EXPECT_EQ(count(QStringLiteral("select count(*) from (select id_solicitacao_lote from talvo_mat.solicitacao_compra "
                                   "where id_solicitacao_lote in (%1) group by id_solicitacao_lote "
                                   "having count(*) <> %2) t")
                        .arg(writerLots)
                        .arg(kLinesPerLot)),
              0)
        << "each lot whole";
    // The difference is 0 only if no value repeats and none is null, because count(distinct)
    // leaves nulls out.
    for (const char* key : {"numero_solicitacao", "id_solicitacao_compra"}) {
        EXPECT_EQ(count(QStringLiteral("select count(*) - count(distinct %1) from talvo_mat.solicitacao_compra").arg(QLatin1String(key))), 0)
            << key << " given once";
    }
}

} // namespace
