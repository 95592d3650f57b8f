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

struct Server {
    QString host;
    QString port;
    std::unique_ptr<QTemporaryDir> clusterDir;  // set when this program started the cluster
};

Server& server()
{
    static Server s;
    return s;
}

bool runCluster(const char* action)
{
    const int rc = QProcess::execute(QStringLiteral(TALVO_SOURCE_DIR "/scripts/pg-cluster.sh"),
                                     {QString::fromLatin1(action), server().clusterDir->path()});
    return rc == 0;
}

bool findServer()
{
    QString where = qEnvironmentVariable("TALVO_PG_SERVER");
    if (where.isEmpty()) {
        server().clusterDir = std::make_unique<QTemporaryDir>();
        if (!server().clusterDir->isValid() || !runCluster("start"))
            return false;
        QFile file(server().clusterDir->filePath(QStringLiteral("server")));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        where = QString::fromUtf8(file.readAll()).trimmed();
    }
    const int colon = where.lastIndexOf(QLatin1Char(':'));
    server().host = colon > 0 ? where.left(colon) : where;
    server().port = colon > 0 ? where.mid(colon + 1) : QString();
    return true;
}

PGconn* connectRaw(const QString& database)
{
    const QByteArray host = server().host.toUtf8();
    const QByteArray port = server().port.toUtf8();
    const QByteArray name = database.toUtf8();
    const char* keys[] = {"host", "port", "dbname", "user", nullptr};
    const char* values[] = {host.constData(), port.isEmpty() ? nullptr : port.constData(), name.constData(), "talvo", nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(conn));
        std::exit(1);
    }
    return conn;
}

void run(PGconn* conn, const char* sql)
{
    PGresult* result = PQexec(conn, sql);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(result));
        std::exit(1);
    }
    PQclear(result);
}

void buildTable()
{
    PGconn* admin = connectRaw(QStringLiteral("postgres"));
    run(admin, "DROP DATABASE IF EXISTS talvo_walk_bench WITH (FORCE)");
    run(admin, "CREATE DATABASE talvo_walk_bench TEMPLATE talvo_template");
    PQfinish(admin);
    PGconn* conn = connectRaw(kDatabase);
    // Prices in cents (12.34, 0.07 ...): decimal amounts no binary fraction holds exactly.
    run(conn, "CREATE TABLE walk (id numeric(10) PRIMARY KEY, amount numeric(12,2), label varchar(40), "
              "made timestamp(0) without time zone)");
    run(conn, "INSERT INTO walk SELECT i, (i % 99991) / 100.0 + 0.07, 'Material de consumo ' || i, "
              "timestamp '2020-01-01' + (i % 1500) * interval '1 day' + interval '12 hours' "
              "FROM generate_series(1, 100000) AS i");
    run(conn, "ANALYZE walk");
    PQfinish(conn);
}

db::Database& engineDatabase()
{
    static db::Database* database = [] {
        auto* d = new db::Database(QStringLiteral("PgBenchWalk"));
        d->setDriverName(QStringLiteral("POSTGRESQL"));
        const QString where = server().port.isEmpty() ? server().host : server().host + QLatin1Char(':') + server().port;
        d->params() << QStringLiteral("SERVER NAME=%1/%2").arg(where, kDatabase) << QStringLiteral("USER NAME=talvo");
        d->open();
        return d;
    }();
    return *database;
}

void BM_RawLibpqWalk(benchmark::State& state)
{
    PGconn* conn = connectRaw(kDatabase);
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

class Reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> real;
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the mean stands for the runs.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            real[run.run_name.function_name] = run.GetAdjustedRealTime();
            cpu[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

double heapMiB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void printMemory()
{
    db::RowBlockPool::instance().clear();
    PGconn* conn = connectRaw(kDatabase);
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
    if (!findServer()) {
        std::fprintf(stderr, "no PostgreSQL server: set TALVO_PG_SERVER or install the server (scripts/setup.sh)\n");
        return 1;
    }
    buildTable();
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* engine = "BM_EngineWalk";
    const char* raw = "BM_RawLibpqWalk";
    if (reporter.cpu[raw] > 0 && reporter.real[raw] > 0)
        std::printf("%s / %s: %.2f CPU time, %.2f real time (goal: at most 1.30)\n", engine, raw,
                    reporter.cpu[engine] / reporter.cpu[raw], reporter.real[engine] / reporter.real[raw]);
    printMemory();
    std::fflush(stdout);
    benchmark::Shutdown();
    if (server().clusterDir)
        runCluster("stop");
    return 0;
}
