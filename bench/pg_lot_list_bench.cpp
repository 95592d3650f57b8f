// The lot list's 30-day open at scale 100 (about 100,000 requests) on a PostgreSQL
// server against the embedded database, in one run:
//   - one scale-100 demo file is generated (or taken from TALVO_LOT_LIST_DB), and
//     copied to the server (the suite installed into a fresh database, then
//     DemoTransfer's bulk copy, whose time is printed);
//   - the screen's list query (SolicitacaoCompraLoteSql::mainTable), all companies,
//     every situation, the last 30 days, is opened through the engine as the user
//     TALVO on each, reading every row and field;
//   - prints both times and the ratio PostgreSQL / embedded. No goal is set.
//
// Times are wall clock (real time) on both sides: the server's share of the work
// is done by another process, which this program's CPU time does not see. Run it
// on a quiet machine.
//
// The server: see BenchServer.h (TALVO_PG_SERVER, else a private cluster). On the
// private cluster the user talvo is the cluster's superuser, which the row policies
// do not restrict; the views the list reads still filter by the user's companies.
#include "BenchServer.h"
#include "ScaleDemoFile.h"
#include "RatioReporter.h"

#include "purchasing/lotlist/SolicitacaoCompraLoteSql.h"
#include "suite/DemoGenerator.h"
#include "suite/DemoTransfer.h"
#include "suite/PostgresSuite.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/postgresql/PostgresConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString kServerDatabase = QStringLiteral("talvo_lot_list_bench");
const QString kEmbedded = QStringLiteral("Embedded");
const QString kServer = QStringLiteral("Server");

QDate g_today;
std::map<QString, int> g_utilizaBaixa;
std::map<QString, int> g_rows;

void setThirtyDays(db::Query& query, const QString& connection)
{
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(0);
    query.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(g_utilizaBaixa[connection]);
    query.paramByName(QStringLiteral("data_inicial")).setAsDateTime(db::wallClock(g_today.addDays(-30)));
    query.paramByName(QStringLiteral("data_final")).setAsDateTime(db::wallClock(g_today));
    for (const char* flag : {"aguardando", "aprovada", "nao_aprovada", "em_compra", "comprada", "incompleta"})
        query.paramByName(QString::fromLatin1(flag)).setAsString(QStringLiteral("S"));
}

// Opens the screen's list query and reads every row and field, as its grid does.
int openThirtyDays(const QString& connection)
{
    db::Query query(connection);
    query.sql().setLines(SolicitacaoCompraLoteSql::mainTable());
    SolicitacaoCompraLoteSql::declareMainTableFields(query);
    setThirtyDays(query, connection);
    query.open();
    const int fields = query.fieldCount();
    int rows = 0;
    for (; !query.eof(); query.next(), ++rows)
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(query.field(f).value());
    return rows;
}

void listThirtyDays(benchmark::State& state, const QString& connection)
{
    int rows = 0;
    for (auto _ : state)
        rows = openThirtyDays(connection);
    state.counters["rows"] = rows;
    g_rows[connection] = rows;
}

void BM_ListQuery30DaysEmbedded(benchmark::State& state) { listThirtyDays(state, kEmbedded); }
void BM_ListQuery30DaysServer(benchmark::State& state) { listThirtyDays(state, kServer); }

BENCHMARK(BM_ListQuery30DaysEmbedded)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ListQuery30DaysServer)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

std::unique_ptr<db::Database> openDatabase(const QString& name, const QString& driver, const QString& serverName,
                                           const QString& user)
{
    auto database = std::make_unique<db::Database>(name);
    database->setDriverName(driver);
    database->params() << QStringLiteral("SERVER NAME=") + serverName << QStringLiteral("USER NAME=") + user;
    database->open();
    return database;
}

// The suite and the file's demo on the server, as talvo-sql --create-demo makes them.
std::unique_ptr<db::Database> copyToServer(const BenchServer& server, const QString& file)
{
    server.recreate(kServerDatabase);
    suite::PostgresSuite::Server where;
    where.host = server.host;
    if (!server.port.isEmpty())
        where.port = server.port.toInt();
    where.database = kServerDatabase;
    where.user = QStringLiteral("talvo");
    suite::PostgresSuite::install(where);

    auto database = openDatabase(kServer, QStringLiteral("POSTGRESQL"), server.serverName(kServerDatabase),
                                 QStringLiteral("talvo"));
    QElapsedTimer clock;
    clock.start();
    qint64 rows = 0;
    for (const suite::DemoTransfer::Copied& table : suite::DemoTransfer(*database).copyFrom(file))
        rows += table.rows;
    std::printf("scale-100 demo copied to the server: %lld rows in %.1f s (wall clock)\n", rows, clock.nsecsElapsed() / 1e9);
    suite::PostgresSuite::synchronizeUsers(*database);
    // The server's automatic vacuum would take up the fresh tables while the list
    // is timed; done now, the list reads them as they stay.
    PGconn* admin = server.connect(kServerDatabase);
    BenchServer::run(admin, "VACUUM ANALYZE");
    PQfinish(admin);
    return database;
}

// A superuser is not held by the row policies the server applies to a suite user.
void printServerUser(db::Database& database)
{
    const auto rows = dynamic_cast<db::PostgresConnection&>(database.native())
                          .selectText("SELECT current_user, usesuper FROM pg_user WHERE usename = current_user", {});
    if (!rows.isEmpty())
        std::printf("server user: %s%s\n", qPrintable(rows.first().at(0)),
                    rows.first().at(1) == QLatin1String("t") ? " (a superuser: the row policies do not apply)" : "");
}

int utilizaBaixa(const QString& connection)
{
    db::Query query(connection);
    query.sql().setText(QStringLiteral("select utiliza_baixa_solicit_compra from talvo.config_talvo"));
    query.open();
    return !query.isEmpty() && query.field(0).value().toInt() == 1 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    suite::SuiteInstaller::install();
    BenchServer& server = BenchServer::instance();
    if (!server.start()) {
        std::fprintf(stderr, "no PostgreSQL server: set TALVO_PG_SERVER or install the server (scripts/setup.sh)\n");
        return 1;
    }
    int status = 0;
    try {
        QTemporaryDir dir;
        const QString file = bench::scaleDemoFile(dir);
        auto embedded = openDatabase(kEmbedded, QStringLiteral("SQLITE"), file,
                                     QLatin1String(suite::DemoGenerator::kUserAll));
        auto onServer = copyToServer(server, file);
        printServerUser(*onServer);
        g_today = QDate::currentDate();
        for (const QString& connection : {kEmbedded, kServer})
            g_utilizaBaixa[connection] = utilizaBaixa(connection);

        RatioReporter::initialize(&argc, argv);
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        std::printf("\nthe 30-day list, all companies, every situation, as TALVO (wall clock):\n");
        std::printf("  embedded database: %8.1f ms, %d rows\n", reporter.realTimes["BM_ListQuery30DaysEmbedded"],
                    g_rows[kEmbedded]);
        std::printf("  PostgreSQL server: %8.1f ms, %d rows\n", reporter.realTimes["BM_ListQuery30DaysServer"],
                    g_rows[kServer]);
        if (g_rows[kEmbedded] != g_rows[kServer])
            std::printf("  the two lists differ in their rows: the copy or the translation is wrong\n");
        reporter.realTimeRatio("30-day list query: PostgreSQL / embedded (wall clock)", "BM_ListQuery30DaysServer",
                               "BM_ListQuery30DaysEmbedded");
        benchmark::Shutdown();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        status = 1;
    }
    server.stop();
    return status;
}
