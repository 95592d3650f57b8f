// Opens a 100,000-row query through the engine and walks it with next(), next to
// stepping the same statement with the raw SQLite C API and reading each column, in
// one run. The amounts are prices in cents, decimals a binary fraction does not hold
// exactly. Prints engine time / raw time (goal: at most 1.5); for a walk that also
// reads every field as a QVariant, as a grid does, the ratio to the raw API making
// the same values of the same columns (goal: at most 1.5) and to the bare raw loop;
// and the memory the engine holds for the rows.
#include "db/Database.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/RowBlockPool.h"

#include "RatioReporter.h"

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
        // Prices in cents (12.34, 0.07 ...): decimal amounts no binary fraction holds exactly.
        sqlite3_bind_double(insert, 2, double(i % 99991) / 100.0 + 0.07);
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
    // Opened as the engine's driver opens its connections (one thread per connection).
    sqlite3* handle = nullptr;
    check(sqlite3_open_v2(databasePath().toUtf8().constData(), &handle,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          handle);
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

// The raw API reading the same columns as a grid gets them: each value of each row
// made into the QVariant the engine's fields give (the number, the text as a QString,
// the Julian day as a QDateTime).
void BM_RawSqliteWalkMakingValues(benchmark::State& state)
{
    sqlite3* handle = nullptr;
    check(sqlite3_open_v2(databasePath().toUtf8().constData(), &handle,
                          SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr),
          handle);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(handle, selectSql, -1, &statement, nullptr), handle);
        qint64 rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            benchmark::DoNotOptimize(QVariant::fromValue<qint64>(sqlite3_column_int64(statement, 0)));
            benchmark::DoNotOptimize(QVariant(sqlite3_column_double(statement, 1)));
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
            benchmark::DoNotOptimize(QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, 2))));
            benchmark::DoNotOptimize(QVariant(db::fromJulian(sqlite3_column_double(statement, 3))));
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != rowCount)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(handle);
}

// Opens the query and walks it with next() to the end; every row is fetched and
// stored on the way. With readFields, every field of every row is also read as a
// QVariant.
void walk(db::Query& query, bool readFields)
{
    query.sql().setText(QString::fromLatin1(selectSql));
    query.open();
    const int fields = readFields ? query.fieldCount() : 0;
    while (!query.eof()) {
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(query.field(f).value());
        query.next();
    }
}

void runEngineWalk(benchmark::State& state, bool readFields)
{
    engineDatabase();
    for (auto _ : state) {
        db::Query query(QStringLiteral("BenchWalk"));
        walk(query, readFields);
        if (query.recordCount() != rowCount)
            state.SkipWithError("wrong row count");
    }
}

void BM_EngineWalk(benchmark::State& state)
{
    runEngineWalk(state, false);
}

// On top of the walk, 100,000 QStrings and 100,000 QDateTimes the raw loop never makes.
void BM_EngineWalkReadingFields(benchmark::State& state)
{
    runEngineWalk(state, true);
}

BENCHMARK(BM_RawSqliteWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawSqliteWalkMakingValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineWalkReadingFields)->Unit(benchmark::kMillisecond);
// Heap bytes in use while an open query holds every row; blocks kept from earlier
// queries are freed first, so that every block of this one counts.
void printRowMemory()
{
    db::RowBlockPool::instance().clear();
    const size_t before = mallinfo2().uordblks;
    {
        db::Query query(QStringLiteral("BenchWalk"));
        query.sql().setText(QString::fromLatin1(selectSql));
        walk(query, true);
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
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("walk: engine / raw SQLite", "BM_EngineWalk", "BM_RawSqliteWalk", 1.5);
    reporter.ratio("walk reading every field: engine / raw SQLite making the values", "BM_EngineWalkReadingFields",
                   "BM_RawSqliteWalkMakingValues", 1.5);
    const double bare = reporter.times["BM_RawSqliteWalk"];
    reporter.print("walk reading every field: engine / the bare raw loop (makes no values)",
                   bare > 0 ? reporter.times["BM_EngineWalkReadingFields"] / bare : 0);
    printRowMemory();
    benchmark::Shutdown();
    return 0;
}
