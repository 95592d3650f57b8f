// The request form's material lookup over a catalogue of 600,000 materials: opening
// it (first page of rows) and a "Contendo" search for a word, through the engine,
// against a raw SQLite scan that counts the materials whose name contains the word.
// Prints the ratios and the absolute times of one run.
#include "purchasing/RequestStatements.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>

namespace {

constexpr qint64 kMaterials = 600000;
constexpr int kFirstPage = 50;
QTemporaryDir* g_dir = nullptr;
QString g_file;
const QString kWord = QStringLiteral("ROLAMENTO");

void createCatalogue()
{
    if (!g_file.isEmpty())
        return;
    g_dir = new QTemporaryDir;
    g_file = g_dir->filePath(QStringLiteral("catalogue.db"));
    suite::DemoGenerator::Options options;
    options.materials = kMaterials;
    suite::DemoGenerator(options).createFile(g_file);
}

// The lookup's own wrapping of the caller's select, with the search line.
QString wrapped(bool search)
{
    QString sql = QStringLiteral("SELECT * FROM (\n") + RequestStatements::lookupMaterial(false, true)
        + QStringLiteral("\n)\n/* Clausula WHERE */\n");
    if (search)
        sql += QStringLiteral("WHERE Upper(\"Descrição\") LIKE :pPesquisa\n");
    return sql + QStringLiteral("/* Clausula ORDER BY */");
}

double rawCount()
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(g_file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, "SELECT count(*) FROM talvo_mat__material WHERE nome LIKE ?1", -1, &statement, nullptr);
    const QByteArray pattern = (QStringLiteral("%") + kWord + QStringLiteral("%")).toUtf8();
    sqlite3_bind_text(statement, 1, pattern.constData(), -1, SQLITE_TRANSIENT);
    QElapsedTimer timer;
    timer.start();
    sqlite3_step(statement);
    const double ms = timer.nsecsElapsed() / 1e6;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return ms;
}

struct LookupTimes {
    double firstRows;
    double allRows;
    int rows;
};

LookupTimes lookupTimes(bool search)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(wrapped(search));
    if (search)
        query.paramByName(QStringLiteral("pPesquisa")).setAsString(QStringLiteral("%") + kWord + QStringLiteral("%"));
    QElapsedTimer timer;
    timer.start();
    query.open();
    query.fetchMore(kFirstPage);
    const double first = timer.nsecsElapsed() / 1e6;
    const int rows = query.recordCount();
    return {first, timer.nsecsElapsed() / 1e6, rows};
}

void BM_MaterialLookup(benchmark::State& state)
{
    createCatalogue();
    auto database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    database->setDriverName(QStringLiteral("SQLITE"));
    database->params() << QStringLiteral("SERVER NAME=%1").arg(g_file)
                       << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll));
    database->open();
    for (auto _ : state) {
        const double raw = rawCount();
        const LookupTimes open = lookupTimes(false);
        const LookupTimes search = lookupTimes(true);
        state.counters["raw_ms"] = raw;
        state.counters["open_first_ms"] = open.firstRows;
        state.counters["search_first_ms"] = search.firstRows;
        state.counters["search_all_ms"] = search.allRows;
        std::printf("materials %lld; raw count scan %.1f ms; lookup opening: first %d rows %.1f ms (ratio %.2f);"
                    " \"Contendo\" %s: first rows %.1f ms (ratio %.2f), all %d rows %.1f ms (ratio %.2f)\n",
                    static_cast<long long>(kMaterials), raw, kFirstPage, open.firstRows, open.firstRows / raw,
                    qPrintable(kWord), search.firstRows, search.firstRows / raw, search.rows, search.allRows,
                    search.allRows / raw);
    }
}

BENCHMARK(BM_MaterialLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    suite::SuiteInstaller::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    delete g_dir;
    return 0;
}
