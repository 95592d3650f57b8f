// Opens a 100,000-row query through the engine on PostgreSQL and walks it with
// next(), next to reading the same statement with libpq directly (the whole result
// at once, each column's text touched), in one run. Prints engine time / libpq
// time (goal: at most 1.3), in CPU time of this process and in real time (the
// server's work is the same for both), and the heap held by a whole libpq result
// against the engine's rows, which are read one by one and kept once.
//
// The server: TALVO_PG_SERVER ("host:port", the host may be a socket folder, the
// role talvo), else a private cluster started with scripts/pg-cluster.sh in a
// temporary folder and stopped at the end.
#include "db/Database.h"
#include "db/Query.h"
#include "db/RowBlockPool.h"

#include "BenchServer.h"
#include "RatioReporter.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr int rowCount = 100000;
const char* const selectSql = "select id, amount, label, made from walk order by id";
const QString kDatabase = QStringLiteral("talvo_walk_bench");

BenchServer& server()
{
    return BenchServer::instance();
}

void buildTable()
{
    server().recreate(kDatabase);
    PGconn* conn = server().connect(kDatabase);
    // Prices in cents (12.34, 0.07 ...): decimal amounts no binary fraction holds exactly.
    BenchServer::run(conn, "CREATE TABLE walk (id numeric(10) PRIMARY KEY, amount numeric(12,2), label varchar(40), "
              "made timestamp(0) without time zone)");
    BenchServer::run(conn, "INSERT INTO walk SELECT i, (i % 99991) / 100.0 + 0.07, 'Material de consumo ' || i, "
              "timestamp '2020-01-01' + (i % 1500) * interval '1 day' + interval '12 hours' "
              "FROM generate_series(1, 100000) AS i");
    BenchServer::run(conn, "ANALYZE walk");
    PQfinish(conn);
}

db::Database& engineDatabase()
{
    static db::Database* database = [] {
        auto* d = new db::Database(QStringLiteral("PgBenchWalk"));
        d->setDriverName(QStringLiteral("POSTGRESQL"));
        d->params() << QStringLiteral("SERVER NAME=") + server().serverName(kDatabase) << QStringLiteral("USER NAME=talvo");
        d->open();
        return d;
    }();
    return *database;
}

void BM_RawLibpqWalk(benchmark::State& state)
{
    PGconn* conn = server().connect(kDatabase);
    for (auto _ : state) {
        PGresult* result = PQexec(conn, selectSql);
        const int rows = PQntuples(result);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 4; ++c) {
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                benchmark::DoNotOptimize(PQgetlength(result, r, c));
            }
        }
        PQclear(result);
        if (rows != rowCount)
            state.SkipWithError("wrong row count");
    }
    PQfinish(conn);
}

void BM_EngineWalk(benchmark::State& state)
{
    engineDatabase();
    for (auto _ : state) {
        db::Query query(QStringLiteral("PgBenchWalk"));
        query.sql().setText(QString::fromLatin1(selectSql));
        query.open();
        while (!query.eof())
            query.next();
        if (query.recordCount() != rowCount)
            state.SkipWithError("wrong row count");
    }
}

BENCHMARK(BM_RawLibpqWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond);

double heapMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void printMemory()
{
    db::RowBlockPool::instance().clear();
    PGconn* conn = server().connect(kDatabase);
    const double beforeRaw = heapMiB();
    PGresult* result = PQexec(conn, selectSql);
    const double rawHeld = heapMiB() - beforeRaw;
    PQclear(result);
    PQfinish(conn);
    const double beforeEngine = heapMiB();
    db::Query query(QStringLiteral("PgBenchWalk"));
    query.sql().setText(QString::fromLatin1(selectSql));
    query.open();
    while (!query.eof())
        query.next();
    const double engineHeld = heapMiB() - beforeEngine;
    std::printf("heap for %d rows: a whole libpq result %.1f MiB; the engine's rows %.1f MiB (libpq holds one row at a time)\n",
                rowCount, rawHeld, engineHeld);
}

} // namespace

int main(int argc, char** argv)
{
    if (!server().start()) {
        std::fprintf(stderr, "no PostgreSQL server: set TALVO_PG_SERVER or install the server (scripts/setup.sh)\n");
        return 1;
    }
    buildTable();
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("walk: engine / libpq (CPU time)", "BM_EngineWalk", "BM_RawLibpqWalk", 1.3);
    const double raw = reporter.realTimes["BM_RawLibpqWalk"];
    reporter.print("walk: engine / libpq (wall clock, the server's work included)",
                   raw > 0 ? reporter.realTimes["BM_EngineWalk"] / raw : 0);
    printMemory();
    std::fflush(stdout);
    benchmark::Shutdown();
    server().stop();
    return 0;
}
