// The suite installed on a PostgreSQL server takes the demo data set the embedded
// engine makes, through the engine, exactly, and answers the module's statements
// as the embedded engine does. Runs on the server TALVO_PG_SERVER names
// ("host:port", the host may be a socket folder), else on the test cluster whose
// folder TALVO_PG_CLUSTER names (ctest -L server starts it); TALVO_PG_USER
// (default talvo) a superuser, PGPASSWORD when the server asks for one. Skipped
// without a server.
#include "suite/DemoGenerator.h"
#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"
#include "suite/SuiteInstaller.h"

#include "SuiteSql.h"
#include "support/TestServer.h"

#include "db/ConnectionSettings.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

namespace {

using suite::PostgresSuite;

// Runs one query through SQLite's own library, outside the suite's engine, so the file's figures
// don't depend on the code under test. The result is the first column of the first row, or -1 when
// the file can't be read, the statement doesn't compile or no row comes back. As a row count is
// never negative, a failed query can't pass for a matching count.
qint64 sqliteCount(const QString& file, const QString& sql)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    qint64 value = -1;
    if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    // The statement has to be finalized before the handle is closed. SQLite accepts null in both
    // calls, so a failed prepare takes the same way out.
    sqlite3_finalize(statement);
    sqlite3_close_v2(handle);
    return value;
}

// Gives each test a database of its own on the server, created in SetUp and dropped in TearDown.
// m_database holds the connection registered as PG_DEMO, the name by which the SuiteSql calls
// reach it, so those calls work only after open() has run.
class PostgresDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once and the test body doesn't run, but GoogleTest still calls
        // TearDown, which therefore has to cope with a database that was not created.
        if (TestServer::address().isEmpty())
            GTEST_SKIP() << "no PostgreSQL server to install the suite on (TALVO_PG_SERVER or TALVO_PG_CLUSTER)";
        m_server = TestServer::fromEnvironment();
        // The process id keeps test programs running side by side on one server apart: process
        // 4711 works in talvo_demo_4711. Tests within one process can share the name because each
        // drops the database before the next creates it.
        m_server.database = QStringLiteral("talvo_demo_%1").arg(QCoreApplication::applicationPid());
        // The statement goes through the postgres database, as the new one can't be connected to
        // until it exists.
        TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(m_server.database));
        // Set only after the creation call has returned, so TearDown doesn't try to drop a
        // database this test didn't make.
        m_created = true;
    }

    void TearDown() override
    {
        // The connection goes first: PostgreSQL refuses to drop a database while a session is
        // connected to it.
        m_database.reset();
        if (m_created)
            TestServer::run(m_server, QStringLiteral("postgres"), QStringLiteral("DROP DATABASE %1").arg(m_server.database));
    }

    // The demo of options' seed, made by the embedded engine and copied to the server.
    QString installDemo(const QTemporaryDir& dir)
    {
        // The schemas and tables must be on the server before copyFrom below, which inserts rows
        // into them.
        PostgresSuite::install(m_server);
        const QString file = dir.filePath(QStringLiteral("demo.db"));
        suite::DemoGenerator::Options options;
        // A fixed seed and a fixed "today" keep the data from changing with the day the test runs.
        // The same 15 June 2025 closes the period that the statement comparison asks about.
        options.seed = 7;
        options.today = QDate(2025, 6, 15);
        m_made = suite::DemoGenerator(options).createFile(file);
        // open() leaves its connection in m_database, so callers go on using PG_DEMO after the
        // copy. The file lies in the caller's temporary folder and lasts as long as that folder
        // object.
        suite::DemoTransfer(open()).copyFrom(file);
        return file;
    }

    // Connects to the test's database through the engine and keeps the connection in m_database,
    // which owns it. The returned reference is valid until the next call of open() or TearDown,
    // since both replace or destroy the object.
    db::Database& open()
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("PG_DEMO"));
        m_database->setDriverName(QStringLiteral("POSTGRESQL"));
        m_database->params() << QStringLiteral("SERVER NAME=") + TestServer::serverName(m_server)
                             << QStringLiteral("USER NAME=") + m_server.user;
        // The password entry is left out altogether when there is none, rather than sent as an
        // empty value.
        if (!m_server.password.isEmpty())
            m_database->params() << QStringLiteral("PASSWORD=") + m_server.password;
        m_database->open();
        return *m_database;
    }

    PostgresSuite::Server m_server;
    suite::DemoGenerator::Counts m_made;
    bool m_created = false;
    std::unique_ptr<db::Database> m_database;
};

// Follows the row counts along the whole path: the count in the file, the count copyFrom reports
// and the count on the server must agree for each table. The steps of installDemo are repeated
// here because this test needs the copy's report and the generator's counts.
TEST_F(PostgresDemoTest, TakesTheEmbeddedDemoRowForRowAndContinuesItsSequences)
{
    QTemporaryDir dir;
    PostgresSuite::install(m_server);
    const QString file = dir.filePath(QStringLiteral("demo.db"));
    suite::DemoGenerator::Options options;
    options.seed = 7;
    options.today = QDate(2025, 6, 15);
    const suite::DemoGenerator::Counts made = suite::DemoGenerator(options).createFile(file);
    const QList<suite::DemoTransfer::Copied> copied = suite::DemoTransfer(open()).copyFrom(file);

    // With an empty report the loop below would check nothing and the test would pass.
    ASSERT_FALSE(copied.isEmpty());
    for (const suite::DemoTransfer::Copied& table : copied) {
        // Turns the server's name back into the embedded one by replacing the first dot:
        // talvo_mat.material becomes talvo_mat__material. The second section runs to the end of
        // the name, so nothing after the first dot is lost.
        const QString mapped = table.table.section(QLatin1Char('.'), 0, 0) + QStringLiteral("__")
                               + table.table.section(QLatin1Char('.'), 1);
        EXPECT_EQ(table.rows, sqliteCount(file, QStringLiteral("SELECT count(*) FROM %1").arg(mapped)))
            << table.table.toStdString();
        EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select count(*) n from %1").arg(table.table))
                      .toLongLong(),
                  table.rows)
            << table.table.toStdString();
    }
    // Compares with the number the generator itself counted, which doesn't depend on the file
    // query or on the copy's report.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select count(*) n from talvo_mat.solicitacao_compra"))
                  .toLongLong(),
              made.requests);
    // Dates and amounts arrive as they were: the same totals on both sides.
    const QString totals = QStringLiteral(
        "select count(distinct data) from talvo_mat%1solicitacao_compra where quantidade > 0");
    // The same text serves both sides: %1 becomes a dot for the server's schema and a double
    // underscore for the embedded table name. Dates that were shifted onto one another or cut
    // short in the copy would change the distinct count.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), totals.arg(QLatin1Char('.'))).toLongLong(),
              sqliteCount(file, totals.arg(QStringLiteral("__"))));
    // The next request key follows the file's sequence.
    EXPECT_EQ(SuiteSql::value(QStringLiteral("PG_DEMO"), QStringLiteral("select talvo_mat.sq_id_solicitacao_compra.nextval n from dual"))
                  .toLongLong(),
              sqliteCount(file, QStringLiteral("SELECT next_value FROM oracle_sequences WHERE name = 'talvo_mat__sq_id_solicitacao_compra'")));
}

// The module's own statements (the host's session set-up, the rights, the server
// functions as the lists call them) give the same answers on both backends for
// the same demo. Needs the server's user to be one of the demo's users (TALVO).
TEST_F(PostgresDemoTest, ModuleStatementsAnswerAsOnTheEmbeddedEngine)
{
    // The comparison is made in upper case, so the server's user talvo matches the demo's TALVO.
    if (m_server.user.toUpper() != QLatin1String(suite::DemoGenerator::kUserAll))
        GTEST_SKIP() << "the server's user is not the demo's user TALVO";
    QTemporaryDir dir;
    const QString file = installDemo(dir);
    // The password is made from the clock for this run. The same text is stored on the server here
    // and given again when the session takes the role below.
    const QString rolePassword = QStringLiteral("papel-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // Needs installDemo to have run, as that installs the suite and opens the connection
    // m_database points to.
    PostgresSuite::storeRolePassword(*m_database, QLatin1String(suite::DemoGenerator::kRole), rolePassword);

    suite::SuiteInstaller::install();
    db::Database embedded(QStringLiteral("SQLITE_DEMO"));
    embedded.setDriverName(QStringLiteral("SQLITE"));
    embedded.params() << QStringLiteral("SERVER NAME=") + file
                      << QStringLiteral("USER NAME=") + QLatin1String(suite::DemoGenerator::kUserAll);
    embedded.open();

    // Both sessions get the same company and program, because statements such as get_empresa
    // answer from what the session was told. A setting made on one side alone would show up as a
    // difference between the backends.
    for (const char* connection : {"PG_DEMO", "SQLITE_DEMO"}) {
        const QString name = QLatin1String(connection);
        SuiteSql::exec(name, QStringLiteral("BEGIN TALVO.SET_NLS_PARAMETERS; END;"));
        SuiteSql::exec(name, QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_EMPRESA(:empresa); END;"), {{"empresa", 2.0}});
        SuiteSql::exec(name, QStringLiteral("BEGIN TALVO.PKG_TALVO.SET_PROGRAMA(:programa); END;"),
                       {{"programa", QStringLiteral("SOLICITACAO_COMPRA")}});
    }
    // Only the server's session takes the role, with the password stored above. It must come
    // before the comparison, whose statements run under it.
    SuiteSql::exec(QStringLiteral("PG_DEMO"),
                   db::ConnectionSettings::setRoleStatement(QLatin1String(suite::DemoGenerator::kRole), rolePassword));

    // The zeros for m and e are placeholders that the loops below overwrite. The two dates stay
    // the same for all materials and companies.
    const QVariantMap period{{"m", 0}, {"d1", QDateTime(QDate(2025, 3, 1), QTime(0, 0))},
                             {"d2", QDateTime(QDate(2025, 6, 15), QTime(0, 0))}, {"e", 0}};
    // Each statement yields one row with one column. Parameters must be written directly before a
    // comma or a closing bracket, because that is how the loop below recognises them.
    const QStringList statements{
        QStringLiteral("select talvo.pkg_talvo.get_empresa v from dual"),
        QStringLiteral("select NVL(talvo.pkg_talvo.get_NO_INSERT,0) v from DUAL"),
        QStringLiteral("select talvo.permissao_empresa(:e) v from dual"),
        QStringLiteral("select count(*) v from talvo_mat.v_solicitacao_compra_usuario"),
        QStringLiteral("select count(*) v from talvo_mat.v_solicitacao_compra_aberto"),
        QStringLiteral("select talvo_mat.saidas(:m, :d1, :d2, :e) v from dual"),
        QStringLiteral("select talvo_mat.estoque_atual_almoxarifado(:m, 1, :d2) v from dual"),
        QStringLiteral("select talvo_mat.custo_medio(:m, :d2, :e) v from dual"),
        QStringLiteral("select talvo_mat.pkg_solicitacao_compra.consumo_medio_trimestre(:m, :d2, :e) v from dual"),
        QStringLiteral("select talvo_mat.pkg_solicitacao_compra.quantidade_solicitacao(:m, 0, :e, :d2, 0, 0) v from dual"),
        QStringLiteral("select talvo_mat.pkg_solicitacao_compra.valor_ultima_compra(:m, :d2, :e) v from dual"),
        QStringLiteral("select talvo_mat.pkg_ordem_compra.quantidade_pendente(:m, :e) v from dual"),
    };
    // 40 materials, 3 companies and 12 statements make 1440 comparisons. Statements without
    // parameters are simply asked again on each round.
    for (qint64 material = 1; material <= 40; ++material) {
        QVariantMap params = period;
        params[QStringLiteral("m")] = material;
        for (const qint64 company : {0, 1, 2}) {
            params[QStringLiteral("e")] = company;
            for (const QString& sql : statements) {
                QVariantMap used;
                // Passes only the parameters the statement names. Looking for the delimiter after
                // the name keeps a short name from matching the start of a longer one. For
                // estoque_atual_almoxarifado(:m, 1, :d2), m is found before a comma and d2 before
                // the bracket, while d1 and e are left out.
                for (auto it = params.begin(); it != params.end(); ++it)
                    if (sql.contains(QLatin1Char(':') + it.key() + QLatin1Char(',')) || sql.contains(QLatin1Char(':') + it.key() + QLatin1Char(')')))
                        used.insert(it.key(), it.value());
                const QVariant server = SuiteSql::value(QStringLiteral("PG_DEMO"), sql, used);
                const QVariant local = SuiteSql::value(QStringLiteral("SQLITE_DEMO"), sql, used);
                ASSERT_EQ(server.isNull(), local.isNull()) << sql.toStdString() << " material " << material;
                if (!server.isNull()) {
                    // The tolerance is relative, with a floor for small values: an answer of 50000
                    // may differ by 0.00005, an answer of 0.2 by 0.000000001. This allows for the
                    // rounding of binary floating point against the server's decimal arithmetic.
                    EXPECT_NEAR(server.toDouble(), local.toDouble(), 1e-9 * std::max(1.0, std::abs(local.toDouble())))
                        << sql.toStdString() << " material " << material << " company " << company;
                }
            }
        }
    }
}

// A refused online accounting through the engine, inside the caller's transaction
// (each statement under its savepoint): the refusal leaves no row, and its
// inconsistencies outlive the rollback until the error window forgets them.
TEST_F(PostgresDemoTest, OnlineAccountingRefusalKeepsItsInconsistencies)
{
    if (m_server.user.toUpper() != QLatin1String(suite::DemoGenerator::kUserAll))
        GTEST_SKIP() << "the server's user is not the demo's user TALVO";
    QTemporaryDir dir;
    installDemo(dir);
    const QString rolePassword = QStringLiteral("papel-%1").arg(QDateTime::currentMSecsSinceEpoch());
    PostgresSuite::storeRolePassword(*m_database, QLatin1String(suite::DemoGenerator::kRole), rolePassword);
    const QString db = QStringLiteral("PG_DEMO");
    // The session takes the role before the first case and keeps it through all of them.
    SuiteSql::exec(db, db::ConnectionSettings::setRoleStatement(QLatin1String(suite::DemoGenerator::kRole), rolePassword));
    // Year 2098 marks the test's own row, so the count below can find it. Only the commitment
    // changes from case to case.
    const QString insert = QStringLiteral(
        "insert into talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, codigo_empresa, data, "
        "codigo_material, quantidade, codigo_empenho) values (2098, 1, 3, sysdate, 1, 1, :empenho)");
    const QString count = QStringLiteral("select count(*) n from talvo_fis.inconsistencia_contabilizacao");

    // One commitment that is accepted and three that are refused, each with a word its stored
    // description must contain.
    const struct {
        int commitment;
        const char* inconsistency;  // nullptr: posted
    } cases[] = {{3101, nullptr}, {3119, "bloqueada"}, {3, "sintética"}, {3123, "não cadastrada"}};
    for (const auto& c : cases) {
        // Each case has its own transaction, and the rollback also removes the accepted row. The
        // next case can therefore insert the same year and number again.
        m_database->startTransaction();
        QString message;
        // An empty message afterwards means the insert went through. Only the engine's own error
        // is caught, so an exception of another type still fails the test.
        try {
            SuiteSql::exec(db, insert, {{"empenho", c.commitment}});
        } catch (const db::DbError& e) {
            message = e.message();
        }
        // Counted before the rollback, while an accepted row is still there to see. After a
        // refusal the query also shows that the transaction is still usable: PostgreSQL rejects
        // further statements in a failed transaction unless it has gone back to a savepoint.
        const qint64 kept = SuiteSql::value(db, QStringLiteral("select count(*) n from talvo_mat.solicitacao_compra "
                                                               "where ano_solicitacao = 2098")).toLongLong();
        m_database->rollback();
        if (!c.inconsistency) {
            EXPECT_TRUE(message.isEmpty()) << message.toStdString();
            EXPECT_EQ(kept, 1);
            continue;
        }
        EXPECT_TRUE(message.contains(QLatin1String("CTB_ONLINE"))) << message.toStdString();
        EXPECT_EQ(kept, 0) << c.commitment;
        // Runs after the rollback, so what it writes to the table can't have come from the
        // transaction's own rows. The description read next is the one this call made available.
        SuiteSql::exec(db, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        const QString text = SuiteSql::value(db, QStringLiteral("select descricao_erro from talvo_fis.inconsistencia_contabilizacao")).toString();
        // The expected words carry accents, so they are read as UTF-8 before the comparison.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.inconsistency))) << text.toStdString();
        // Two things are cleared: what the package holds, by zera_inconsistencia, and what already
        // lies in the table, by the DELETE.
        SuiteSql::exec(db, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  "
                                          "DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
        // Writing once more shows that the package itself has forgotten the inconsistencies.
        // Without this call an empty table would only prove that the DELETE worked.
        SuiteSql::exec(db, QStringLiteral("BEGIN  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;"));
        EXPECT_EQ(SuiteSql::value(db, count).toInt(), 0) << c.commitment;
    }
}

} // namespace
