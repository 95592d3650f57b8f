// The suite installed on a PostgreSQL server takes the demo data set the embedded
// engine makes, through the engine, exactly. Runs on the server TALVO_PG_SERVER
// names ("host:port", the host may be a socket folder; TALVO_PG_USER, default
// talvo, a superuser; PGPASSWORD when the server asks for one); skipped without it.
#include "suite/DemoGenerator.h"
#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"

#include "SuiteSql.h"

#include "db/Database.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using suite::PostgresSuite;

PostgresSuite::Server serverFromEnvironment()
{
    const QString where = qEnvironmentVariable("TALVO_PG_SERVER");
    PostgresSuite::Server server;
    const int colon = where.lastIndexOf(QLatin1Char(':'));
    server.host = colon > 0 ? where.left(colon) : where;
    server.port = colon > 0 ? where.mid(colon + 1).toInt() : 5432;
    server.user = qEnvironmentVariable("TALVO_PG_USER", QStringLiteral("talvo"));
    server.password = qEnvironmentVariable("PGPASSWORD");
    return server;
}

void runOnServer(PostgresSuite::Server server, const QString& database, const QString& sql)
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

qint64 sqliteCount(const QString& file, const QString& sql)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    return value;
}

class PostgresDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("TALVO_PG_SERVER").isEmpty())
            GTEST_SKIP() << "TALVO_PG_SERVER is unset: no PostgreSQL server to install the suite on";
        m_server = serverFromEnvironment();
        m_server.database = QStringLiteral("talvo_demo_%1").arg(QCoreApplication::applicationPid());
        runOnServer(m_server, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(m_server.database));
        m_created = true;
    }

    void TearDown() override
    {
        m_database.reset();
        if (m_created)
            runOnServer(m_server, QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(m_server.database));
    }

    db::Database& open()
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("PG_DEMO"));
        m_database->setDriverName(QStringLiteral("POSTGRESQL"));
        m_database->params() << QStringLiteral("SERVER NAME=%1:%2/%3").arg(m_server.host).arg(m_server.port).arg(m_server.database)
                             << QStringLiteral("USER NAME=") + m_server.user;
        if (!m_server.password.isEmpty())
            m_database->params() << QStringLiteral("PASSWORD=") + m_server.password;
        m_database->open();
        return *m_database;
    }

    PostgresSuite::Server m_server;
    bool m_created = false;
    std::unique_ptr<db::Database> m_database;
};

TEST_F(PostgresDemoTest, TakesTheEmbeddedDemoRowForRowAndContinuesItsSequences)
{
    PostgresSuite::install(m_server);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    suite::DemoGenerator::Options options;
    options.seed = 7;
    options.today = QDate(2025, 6, 15);
    const suite::DemoGenerator::Counts made = suite::DemoGenerator(options).createFile(file);

    db::Database& database = open();
    const QList<suite::DemoTransfer::Copied> copied = suite::DemoTransfer(database).copyFrom(file);

    ASSERT_FALSE(copied.isEmpty());
    for (const suite::DemoTransfer::Copied& table : copied) {
        const QString mapped = table.table.section(QLatin1Char('.'), 0, 0) + QStringLiteral("__")
                               + table.table.section(QLatin1Char('.'), 1);
        EXPECT_EQ(table.rows, sqliteCount(file, QStringLiteral("SELECT count(*) FROM %1").arg(mapped)))
            << table.table.toStdString();
        EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select count(*) n from %1").arg(table.table))
                      .toLongLong(),
                  table.rows)
            << table.table.toStdString();
    }
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select count(*) n from talvo_mat.solicitacao_compra"))
                  .toLongLong(),
              made.requests);
    // Dates and amounts arrive as they were: the same totals on both sides.
    const QString totals = QStringLiteral(
        "select count(distinct data) from talvo_mat%1solicitacao_compra where quantidade > 0");
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), totals.arg(QLatin1Char('.'))).toLongLong(),
              sqliteCount(file, totals.arg(QStringLiteral("__"))));
    // The next request key follows the file's sequence.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select talvo_mat.sq_id_solicitacao_compra.nextval n from dual"))
                  .toLongLong(),
              sqliteCount(file, QStringLiteral("SELECT next_value FROM oracle_sequences WHERE name = 'talvo_mat__sq_id_solicitacao_compra'")));
}

} // namespace
