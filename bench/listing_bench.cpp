// The listing of a grid (TF_Listagem5 over the grid's dataset, written as PDF) at
// 100 and at 10,000 rows, in one run: the cost per row of the large listing next
// to that of the small one (goal: at most 1.2, a listing's cost is linear in its
// rows). Prints both times, the pages and the ratio.
//
// The preview is not measured apart: the report engine lays the whole document
// out before the preview window shows its first page, so a preview costs what
// the layout measured here costs, plus painting the page on screen.
#include "db/DataSource.h"
#include "db/Database.h"
#include "db/Query.h"
#include "framework/TF_Listagem5.h"
#include "grid/TableView.h"
#include "report/Label.h"

#include <QApplication>
#include <QTemporaryDir>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QTemporaryDir* g_dir = nullptr;
std::map<int, int> g_pages;

void createDatabase()
{
    auto* database = new db::Database(QStringLiteral("Data_Base"));
    database->setDriverName(QStringLiteral("SQLITE"));
    database->params() << QStringLiteral("SERVER NAME=%1").arg(g_dir->filePath(QStringLiteral("listing.db")));
    database->open();
    database->execute(QStringLiteral("CREATE TABLE item (codigo NUMBER(10), nome VARCHAR2(60), unidade VARCHAR2(6),"
                                     " quantidade NUMBER(15,4), valor NUMBER(15,2), data DATE)"));
    database->startTransaction();
    for (int i = 1; i <= 10000; ++i) {
        database->execute(QStringLiteral("INSERT INTO item VALUES (%1, 'Material de consumo %1', 'UN', %2, %3,"
                                         " DATE '2026-01-01' + %4)")
                              .arg(i)
                              .arg(i % 97 + 0.5)
                              .arg(i * 1.25)
                              .arg(i % 300));
    }
    database->commit();
}

// The grid a list screen shows, over the first `rows` items.
void printListing(benchmark::State& state, int rows)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral("SELECT * FROM item WHERE codigo <= %1 ORDER BY codigo").arg(rows));
    query.open();
    db::DataSource source(&query);
    grid::TableView view;
    view.setDataSource(&source);
    view.addColumn(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    view.addColumn(QStringLiteral("NOME"), QStringLiteral("Descrição"), 220);
    view.addColumn(QStringLiteral("UNIDADE"), QStringLiteral("Und"), 40);
    view.addColumn(QStringLiteral("QUANTIDADE"), QStringLiteral("Qtde"), 70);
    view.addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
    view.addColumn(QStringLiteral("DATA"), QStringLiteral("Data"), 80);
    const QString path = g_dir->filePath(QStringLiteral("listagem%1.pdf").arg(rows));
    for (auto _ : state) {
        TF_Listagem5 listing;
        listing.CriaRelatorio(&view);
        listing.QRLabel1->setText(QStringLiteral("Listagem de Materiais"));
        listing.exportPdf(path);
        g_pages[rows] = listing.QuickRep().pageCount();
    }
    state.counters["rows"] = rows;
}

void BM_Listing100(benchmark::State& state) { printListing(state, 100); }
void BM_Listing10000(benchmark::State& state) { printListing(state, 10000); }

BENCHMARK(BM_Listing100)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Listing10000)->Unit(benchmark::kMillisecond)->MinTime(2.0);


} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    createDatabase();
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double small = reporter.times["BM_Listing100"] / 100;
    const double large = reporter.times["BM_Listing10000"] / 10000;
    const double ratio = small > 0 ? large / small : 0;
    std::printf("\nlisting of 100 rows: %.1f ms, %d pages; of 10,000 rows: %.1f ms, %d pages\n",
                reporter.times["BM_Listing100"], g_pages[100], reporter.times["BM_Listing10000"], g_pages[10000]);
    RatioReporter::print("cost per row, 10,000 rows / 100 rows", ratio, 1.2);
    benchmark::Shutdown();
    return 0;
}
