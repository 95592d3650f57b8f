// The filter's "DENTRO" list at 200 and at 20,000 values, through the dialog's
// OK step (criteria, trial, the list read again): the cost per value of the long
// list next to that of the short one (goal: at most 1.3; each value is one bound
// parameter, so the cost is linear in the values). Prints the median of seven
// repetitions of each.
#include "db/Database.h"
#include "db/Query.h"
#include "framework/FilterCriterion.h"
#include "framework/TF_FiltroGlobal2.h"

#include <QApplication>
#include <QTemporaryDir>
#include "MedianReporter.h"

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

BENCHMARK(BM_FilterIn200)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FilterIn20000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    createDatabase(dir.filePath(QStringLiteral("filter.db")));
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.medians["BM_FilterIn200"] / 200;
    const double large = reporter.medians["BM_FilterIn20000"] / 20000;
    const double ratio = small > 0 ? large / small : 0;
    std::printf("\nmedian of 7: 200 values %.2f ms, 20,000 values %.2f ms\n", reporter.medians["BM_FilterIn200"],
                reporter.medians["BM_FilterIn20000"]);
    std::printf("%-66s %6.2f  (goal <= 1.3) %s\n", "cost per value, 20,000 values / 200 values", ratio,
                ratio <= 1.3 ? "ok" : "NOT MET");
    benchmark::Shutdown();
    return 0;
}
