// The filter's "DENTRO" list at 200 and at 20,000 values, through the dialog's
// OK step (criteria, trial, the list read again): the cost per value of the long
// list next to that of the short one (goal: at most 1.3; each value is one bound
// parameter, so the cost is linear in the values). The times are medians of
// seven repetitions of each.
#include "db/Database.h"
#include "db/Query.h"
#include "framework/FilterCriterion.h"
#include "framework/TF_FiltroGlobal2.h"

#include <QApplication>
#include <QTemporaryDir>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

constexpr int kRows = 30000;

void createDatabase(const QString& path)
{
    auto* database = new db::Database(QStringLiteral("Data_Base"));
    database->setDriverName(QStringLiteral("SQLITE"));
    database->params() << QStringLiteral("SERVER NAME=%1").arg(path);
    database->open();
    database->execute(QStringLiteral("CREATE TABLE item (id NUMBER(10), nome VARCHAR2(60))"));
    database->startTransaction();
    for (int i = 1; i <= kRows; ++i)
        database->execute(QStringLiteral("INSERT INTO item VALUES (%1, 'Material %1')").arg(i));
    database->commit();
}

// Every third id up to `values` of them: the list names rows that exist.
QString idList(int values)
{
    QStringList ids;
    ids.reserve(values);
    for (int i = 0; i < values; ++i)
        ids << QString::number(1 + i * 3 % kRows);
    return ids.join(QLatin1Char(','));
}

void filterIn(benchmark::State& state, int values)
{
    db::Query list(QStringLiteral("Data_Base"));
    list.sql().setLines({QStringLiteral("SELECT id, nome FROM item"), QStringLiteral("/* Clausula WHERE */"),
                         QStringLiteral("/* Clausula ORDER BY */"), QStringLiteral("ORDER BY id")});
    list.open();
    const QString ids = idList(values);
    for (auto _ : state) {
        TF_FiltroGlobal2 dialog;
        dialog.appendCriterion({QStringLiteral("E"), QStringLiteral("ID"), QStringLiteral("DENTRO"), ids, QString()});
        dialog.aplicaFiltro(list);
        if (!dialog.OK)
            state.SkipWithError("the filter was refused");
    }
    state.counters["values"] = values;
}

void BM_FilterIn200(benchmark::State& state) { filterIn(state, 200); }
void BM_FilterIn20000(benchmark::State& state) { filterIn(state, 20000); }

BENCHMARK(BM_FilterIn200)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_FilterIn20000)->Unit(benchmark::kMillisecond)->Repetitions(7);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    createDatabase(dir.filePath(QStringLiteral("filter.db")));
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedians: 200 values %.2f ms, 20,000 values %.2f ms\n", reporter.times["BM_FilterIn200"],
                reporter.times["BM_FilterIn20000"]);
    const double small = reporter.per("BM_FilterIn200", "values");
    const double large = reporter.per("BM_FilterIn20000", "values");
    RatioReporter::print("cost per value, 20,000 values / 200 values", small > 0 ? large / small : 0, 1.3);
    benchmark::Shutdown();
    return 0;
}
