// Opens a 100,000-row query through the engine and walks it with next(), reading
// every field, next to stepping the same statement with the raw SQLite C API, in
// one run. Prints engine time / raw time (goal: at most 1.5) and the memory the
// engine holds for the rows.
#include "db/Database.h"
#include "db/Julian.h"
#include "db/Query.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int rowCount = 100000;
const char* const selectSql = "select id, amount, label, made from walk order by id";

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString databasePath()
{
    return workDir().filePath(QStringLiteral("walk.db"));
}

void check(int rc, sqlite3* handle)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(handle));
        std::exit(1);
    }
}

void buildTable()
{
    sqlite3* handle = nullptr;
    check(sqlite3_open(databasePath().toUtf8().constData(), &handle), handle);
    check(sqlite3_exec(handle,
                       "create table walk (id integer primary key, amount number(12,2), label varchar2(40), made date);"
                       "begin;",
                       nullptr, nullptr, nullptr),
          handle);
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(handle, "insert into walk values (?, ?, ?, ?)", -1, &insert, nullptr), handle);
    const double firstDay = db::toJulian(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    for (int i = 1; i <= rowCount; ++i) {
        const std::string label = "Material de consumo " + std::to_string(i);
        sqlite3_bind_int64(insert, 1, i);
        sqlite3_bind_double(insert, 2, i * 1.25);
        sqlite3_bind_text(insert, 3, label.c_str(), int(label.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 4, firstDay + (i % 1500) + 0.5);
        check(sqlite3_step(insert), handle);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(handle, "commit;", nullptr, nullptr, nullptr), handle);
    sqlite3_close(handle);
}

db::Database& engineDatabase()
{
    static db::Database* database = [] {
        auto* d = new db::Database(QStringLiteral("BenchWalk"));
        d->setDriverName(QStringLiteral("SQLITE"));
        d->params() << QStringLiteral("SERVER NAME=%1").arg(databasePath());
        d->open();
        return d;
    }();
    return *database;
}

void BM_RawSqliteWalk(benchmark::State& state)
{
    sqlite3* handle = nullptr;
    check(sqlite3_open(databasePath().toUtf8().constData(), &handle), handle);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(handle, selectSql, -1, &statement, nullptr), handle);
        qint64 rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(statement, 0));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 1));
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 2));
            benchmark::DoNotOptimize(sqlite3_column_bytes(statement, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(statement, 3));
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != rowCount)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(handle);
}

void walkThroughEngine(db::Query& query)
{
    query.open();
    const int fields = query.fieldCount();
    while (!query.eof()) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(query.field(f).value());
        query.next();
    }
}

void BM_EngineWalk(benchmark::State& state)
{
    engineDatabase();
    for (auto _ : state) {
        db::Query query(QStringLiteral("BenchWalk"));
        query.sql().setText(QString::fromLatin1(selectSql));
        walkThroughEngine(query);
        if (query.recordCount() != rowCount)
            state.SkipWithError("wrong row count");
    }
}

// Open and fetch every row without reading fields: the share of the walk that
// is spent materialising rows.
void BM_EngineFetchOnly(benchmark::State& state)
{
    engineDatabase();
    for (auto _ : state) {
        db::Query query(QStringLiteral("BenchWalk"));
        query.sql().setText(QString::fromLatin1(selectSql));
        query.open();
        benchmark::DoNotOptimize(query.recordCount());
    }
}
BENCHMARK(BM_EngineFetchOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond);

// Keeps the mean real time of each benchmark for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Heap bytes in use while an open query holds every row.
void printRowMemory()
{
    const size_t before = mallinfo2().uordblks;
    {
        db::Query query(QStringLiteral("BenchWalk"));
        query.sql().setText(QString::fromLatin1(selectSql));
        walkThroughEngine(query);
        const size_t held = mallinfo2().uordblks - before;
        std::printf("engine memory for %d rows of 4 fields: %.1f MiB (%.0f bytes per row)\n", rowCount,
                    double(held) / (1024.0 * 1024.0), double(held) / rowCount);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!workDir().isValid())
        return 1;
    buildTable();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double raw = reporter.times["BM_RawSqliteWalk"];
    const double engine = reporter.times["BM_EngineWalk"];
    if (raw > 0 && engine > 0) {
        // CPU time is the fairer figure on a machine shared with other work.
        std::printf("engine / raw SQLite: %.2f real time, %.2f CPU time (goal: at most 1.50)\n", engine / raw,
                    reporter.cpuTimes["BM_EngineWalk"] / reporter.cpuTimes["BM_RawSqliteWalk"]);
    }
    printRowMemory();
    benchmark::Shutdown();
    return 0;
}
