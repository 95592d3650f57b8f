// The lot list at scale 100 (about 100,000 requests), in one run:
//   1. the 30-day list query (all companies, every situation) next to a plain
//      indexed read of the same period's request rows       (goal: at most 3x);
//   2. opening the screen (show, list query, first rows painted) next to the list
//      query alone, for the default 30 days of the current company, and a search
//      of all companies over one year next to that query alone (goal: at most 1.3x);
//   3. the 30-day list query through the engine next to the same statement, as the
//      engine sends it, stepped with the raw SQLite API     (goal: at most 1.3x).
//
// The demo database is generated into a temporary folder (a few seconds), or taken
// from TALVO_LOT_LIST_DB when that names an existing file (generated with
// talvo-sql --create-demo FILE --scale 100 on the same day).
//
// The ratios compare CPU times: the machines it runs on are often shared, and the
// work measured runs on the one thread.
#include "purchasing/lotlist/SolicitacaoCompraLoteSql.h"
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Julian.h"
#include "db/NativeStatement.h"
#include "db/Query.h"
#include "db/sqlite/SqliteConnection.h"
#include "db/sqlite/SqliteParameterText.h"
#include "shared/U_TALVO.h"
#include "ui/ComboBox.h"
#include "ui/CheckBox.h"
#include "ui/DateEdit.h"
#include "ui/Form.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include "RatioReporter.h"
#include "ScaleDemoFile.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QString g_file;
QDate g_today;
db::Database* g_database = nullptr;

struct ListParameters {
    double company = 0;
    QDate from;
    QDate to;
    bool defaultBoxes = false;  // the screen's: awaiting, approved, in purchasing
};

ListParameters thirtyDaysAll() { return {0, g_today.addDays(-30), g_today, false}; }
ListParameters yearAll() { return {0, g_today.addDays(-365), g_today, false}; }
ListParameters screenDefault()
{
    return {GetEmpresaAtual().toDouble(), g_today.addDays(-30), g_today, true};
}

void setParameters(db::Query& query, const ListParameters& p)
{
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(p.company);
    query.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(
        GetConfiguracao(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt() == 1 ? 1 : 0);
    query.paramByName(QStringLiteral("data_inicial")).setAsDateTime(db::wallClock(p.from));
    query.paramByName(QStringLiteral("data_final")).setAsDateTime(db::wallClock(p.to));
    const char* const flags[] = {"aguardando", "aprovada", "nao_aprovada", "em_compra", "comprada", "incompleta"};
    const bool defaults[] = {true, true, false, true, false, false};
    for (int i = 0; i < 6; ++i)
        query.paramByName(QString::fromLatin1(flags[i]))
            .setAsString(!p.defaultBoxes || defaults[i] ? QStringLiteral("S") : QStringLiteral("N"));
}

// Opens the query and reads every row and every field, as the screen's grid
// eventually does.
int walk(db::Query& query)
{
    query.open();
    const int fields = query.fieldCount();
    int rows = 0;
    for (; !query.eof(); query.next(), ++rows)
        for (int f = 0; f < fields; ++f)
            benchmark::DoNotOptimize(query.field(f).value());
    return rows;
}

void listQuery(benchmark::State& state, const ListParameters& parameters)
{
    int rows = 0;
    for (auto _ : state) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setLines(SolicitacaoCompraLoteSql::mainTable());
        SolicitacaoCompraLoteSql::declareMainTableFields(query);
        setParameters(query, parameters);
        rows = walk(query);
    }
    state.counters["rows"] = rows;
}

void BM_PlainRead30Days(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setText(QStringLiteral("select * from talvo_mat.solicitacao_compra"
                                           " where data between :data_inicial and :data_final + 0.99999"));
        query.paramByName(QStringLiteral("data_inicial")).setAsDateTime(db::wallClock(g_today.addDays(-30)));
        query.paramByName(QStringLiteral("data_final")).setAsDateTime(db::wallClock(g_today));
        rows = walk(query);
    }
    state.counters["rows"] = rows;
}

void BM_ListQuery30Days(benchmark::State& state) { listQuery(state, thirtyDaysAll()); }
void BM_ListQueryScreenDefault(benchmark::State& state) { listQuery(state, screenDefault()); }
void BM_ListQueryYearAll(benchmark::State& state) { listQuery(state, yearAll()); }

// The statement the engine sends for the 30-day list, prepared and stepped on the
// engine's own connection (it holds the suite's functions), reading every column.
void BM_ListQueryRaw30Days(benchmark::State& state)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setLines(SolicitacaoCompraLoteSql::mainTable());
    // The engine sends its numbered parameters anonymous, each bound by position.
    const auto prepared = g_database->prepare(query.sql().text());
    std::vector<int> numbers;
    const QByteArray sent = db::anonymousParameters(prepared->sentText(), numbers).toUtf8();
    const QStringList names = prepared->parameterNames();
    setParameters(query, thirtyDaysAll());
    sqlite3* handle = dynamic_cast<db::SqliteConnection&>(g_database->native()).raw();
    int rows = 0;
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle, sent.constData(), int(sent.size()), &statement, nullptr) != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(handle));
            return;
        }
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            const db::Param& param = query.paramByName(names[numbers[size_t(i) - 1] - 1]);
            if (param.dataType() == db::FieldType::Text)
                sqlite3_bind_text(statement, i, param.asString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else if (param.dataType() == db::FieldType::DateTime)
                sqlite3_bind_double(statement, i, db::toJulian(param.value().toDateTime()));
            else
                sqlite3_bind_double(statement, i, param.asFloat());
        }
        const int columns = sqlite3_column_count(statement);
        rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
                else
                    benchmark::DoNotOptimize(sqlite3_column_double(statement, c));
            }
            ++rows;
        }
        sqlite3_finalize(statement);
    }
    state.counters["rows"] = rows;
}

// Created, shown (the framework's show step opens the list) and painted once.
void BM_OpenScreen(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<TF_SolicitacaoCompraLote, ui::Form::Deleter> screen(
            ui::Form::create<TF_SolicitacaoCompraLote>());
        screen->resize(1280, 800);
        screen->show();
        benchmark::DoNotOptimize(screen->grab());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

// A shown screen asked for every company over a year, every situation, and painted.
void BM_SearchYearAllCompanies(benchmark::State& state)
{
    std::unique_ptr<TF_SolicitacaoCompraLote, ui::Form::Deleter> screen(ui::Form::create<TF_SolicitacaoCompraLote>());
    screen->resize(1280, 800);
    screen->show();
    screen->DBComboBoxEmpresa->setCurrentIndex(0);
    screen->edtDataInicial->setDate(g_today.addDays(-365));
    for (ui::CheckBox* box : {screen->chkNaoAprovadas, screen->chkCompradas, screen->chkIncompletas})
        box->setChecked(true);
    for (auto _ : state) {
        screen->B_LocalizaClick(screen.get());
        benchmark::DoNotOptimize(screen->grab());
    }
    state.counters["rows"] = screen->MainTable().recordCount();
}

BENCHMARK(BM_PlainRead30Days)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListQuery30Days)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListQueryRaw30Days)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListQueryScreenDefault)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenScreen)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ListQueryYearAll)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_SearchYearAllCompanies)->Unit(benchmark::kMillisecond)->MinTime(1.0);


void openDatabase()
{
    static QTemporaryDir dir;
    g_file = bench::scaleDemoFile(dir);
    g_database = new db::Database(QStringLiteral("Data_Base"));
    g_database->setDriverName(QStringLiteral("SQLITE"));
    g_database->params() << QStringLiteral("SERVER NAME=%1").arg(g_file) << QStringLiteral("USER NAME=TALVO");
    g_database->open();
    g_today = GetDataHoraServidor().date();
}

// With TALVO_LOT_LIST_PLAN set: the statement as sent and SQLite's plan for it.
void printPlan()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setLines(SolicitacaoCompraLoteSql::mainTable());
    const QByteArray sent = "EXPLAIN QUERY PLAN " + g_database->prepare(query.sql().text())->sentText().toUtf8();
    std::printf("%s\n\n", sent.constData());
    sqlite3* handle = dynamic_cast<db::SqliteConnection&>(g_database->native()).raw();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sent.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        std::printf("%s\n", sqlite3_errmsg(handle));
        return;
    }
    while (sqlite3_step(statement) == SQLITE_ROW)
        std::printf("%3d %3d %s\n", sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
    sqlite3_finalize(statement);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::SuiteInstaller::install();
    openDatabase();
    if (!qEnvironmentVariableIsEmpty("TALVO_LOT_LIST_PLAN")) {
        printPlan();
        return 0;
    }
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("30-day list query / plain read of the period's requests", "BM_ListQuery30Days",
                   "BM_PlainRead30Days", 3.0);
    reporter.ratio("opening the screen (30 days) / its list query alone", "BM_OpenScreen",
                   "BM_ListQueryScreenDefault", 1.3);
    reporter.ratio("searching all companies over a year / its list query alone",
                   "BM_SearchYearAllCompanies", "BM_ListQueryYearAll", 1.3);
    reporter.ratio("30-day list query: engine / raw SQLite", "BM_ListQuery30Days",
                   "BM_ListQueryRaw30Days", 1.3);
    benchmark::Shutdown();
    delete g_database;
    return 0;
}
