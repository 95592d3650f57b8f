// The lot detail screen on a demo database (scale 1) with two extra lots of
// company 1, of 2,000 and of 20 lines, in one run:
//   1. opening the screen on the 2,000-line lot (rights, header, lines, the request
//      form, the first lines painted) next to the line query stepped with the raw
//      SQLite API, every row and column                        (goal: at most 1.3x);
//   2. the closing report's cost per printed line for the 2,000-line lot next to
//      that of the 20-line lot (the query, the layout and the PDF) (goal: at most 1.2x);
//   3. closing the 2,000-line lot through the screen: how long its write transaction
//      lasts (from its begin to its commit, wall clock) next to the time of the
//      statements it sends, its begin and commit included; the median of one
//      closing per repetition (goal: at most 1.5x: the printing is not inside).
//
// The ratios compare CPU times: the machines it runs on are often shared, and the
// work measured runs on the one thread.
#include "purchasing/lotdetail/LotDetailSql.h"
#include "purchasing/lotdetail/LotLineSql.h"
#include "purchasing/lotdetail/RelatorioFechamento.h"
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Julian.h"
#include "db/NativeStatement.h"
#include "db/Query.h"
#include "db/StatementLog.h"
#include "db/sqlite/SqliteConnection.h"
#include "grid/TableView.h"
#include "shared/U_TALVO.h"
#include "ui/DateEdit.h"
#include "ui/Form.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include "Median.h"
#include "RatioReporter.h"
#include "ThreadCpuTimer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

db::Database* g_database = nullptr;
QTemporaryDir* g_dir = nullptr;
qint64 g_bigLot = 0;
qint64 g_smallLot = 0;
QDate g_lotDate;

qint64 lotWithLines(int lines)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(QStringLiteral("select id_solicitacao_lote from talvo_mat.solicitacao_lote where descricao = :d"));
    query.paramByName(QStringLiteral("d")).setAsString(QStringLiteral("REPOSIÇÃO ANUAL, %1 ITENS").arg(lines));
    query.open();
    return query.isEmpty() ? 0 : query.field(0).asInteger();
}

// The line query as the engine sends it, stepped on the engine's own connection:
// every row, every column read. Returns the rows read.
int stepLineQueryRaw()
{
    static QByteArray sent;
    if (sent.isEmpty()) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setText(LotLineSql::solicitacaoCompra());
        sent = g_database->prepare(query.sql().text())->sentText().toUtf8();
    }
    sqlite3* handle = dynamic_cast<db::SqliteConnection&>(g_database->native()).raw();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sent.constData(), int(sent.size()), &statement, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_bind_double(statement, 1, double(g_bigLot));
    const int columns = sqlite3_column_count(statement);
    int rows = 0;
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
    return rows;
}

void BM_LineQueryRaw2000(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state)
        rows = stepLineQueryRaw();
    if (rows < 0)
        state.SkipWithError("the line query does not prepare");
    state.counters["rows"] = rows;
}

// The list on the lot's day, the lot opened in the detail screen as the list's
// "Altera" does; timed from the opening to the screen painted with its first lines
// (grabbed in the first turn of the screen's event loop). Each
// iteration also steps the raw line query, so that the ratio compares the two
// measured side by side (one figure per repetition, the median printed): on a
// shared machine the speed drifts between two benchmarks run one after the other.
std::vector<double> g_openRatios;

void BM_OpenDetail2000(benchmark::State& state)
{
    std::unique_ptr<TF_SolicitacaoCompraLote, ui::Form::Deleter> list(ui::Form::create<TF_SolicitacaoCompraLote>());
    list->show();
    list->edtDataInicial->setDate(g_lotDate);
    list->edtDataFinal->setDate(g_lotDate);
    list->B_LocalizaClick(list.get());
    if (!list->MainTable().locate(QStringLiteral("ID_SOLICITACAO_LOTE"), {double(g_bigLot)})) {
        state.SkipWithError("the 2,000-line lot is not listed");
        return;
    }
    TF_SolicitacaoCompraLoteDetalhe& detail = *list->F_SolicitacaoCompraLoteDetalhe;
    int lines = 0;
    double openMs = 0;
    double rawMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ThreadCpuTimer rawClock;
        stepLineQueryRaw();
        rawMs += rawClock.elapsedMs();
        state.ResumeTiming();
        ThreadCpuTimer openClock;
        QTimer::singleShot(0, &detail, [&] {
            benchmark::DoNotOptimize(detail.grab());
            openMs += openClock.elapsedMs();
            lines = detail.Q_SolicitacaoCompra().fetchedCount();
            state.PauseTiming();
            detail.closeForm();
        });
        detail.AlteraRegistro(list->MainTable());
        state.ResumeTiming();
    }
    if (rawMs > 0)
        g_openRatios.push_back(openMs / rawMs);
    state.counters["lines fetched"] = lines;
}

// The closing report of a lot: its query opened and the PDF written, per printed line.
void closingReport(benchmark::State& state, qint64 lot)
{
    db::Query data(QStringLiteral("Data_Base"));
    data.sql().setText(LotDetailSql::relatorio());
    LotDetailSql::declareRelatorioFields(data);
    RelatorioFechamento report(data);
    report.setLogoSource([] { return QImage(); });
    const QString file = QDir(g_dir->path()).filePath(QStringLiteral("bench_%1.pdf").arg(lot));
    int printed = 0;
    for (auto _ : state) {
        data.close();
        data.paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(lot);
        data.open();
        printed = data.recordCount();
        report.exportPdf(file);
        data.close();
    }
    state.counters["lines"] = printed;
    state.counters["per line"] =
        benchmark::Counter(double(printed), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Report2000(benchmark::State& state) { closingReport(state, g_bigLot); }
void BM_Report20(benchmark::State& state) { closingReport(state, g_smallLot); }

// The statement log's view of one write transaction: wall time from its begin to
// its commit, and the time its statements took.
class TransactionClock {
public:
    void start()
    {
        m_clock.start();
        db::StatementLog::setHook([this](const db::StatementLogEntry& entry) { record(entry); });
    }
    void stop() { db::StatementLog::setHook({}); }
    // Of the last transaction that ran a statement with marker.
    double ratioOf(const QString& marker) const { return m_ratios.value(marker, 0); }

private:
    void record(const db::StatementLogEntry& entry)
    {
        const qint64 now = m_clock.nsecsElapsed();
        if (entry.event == db::StatementEvent::Begin) {
            m_begun = now - entry.elapsedMicroseconds * 1000;
            m_statements = entry.elapsedMicroseconds;
            m_markers.clear();
            return;
        }
        if (m_begun < 0)
            return;
        m_statements += entry.elapsedMicroseconds;
        const int marker = int(entry.statement.indexOf(QLatin1String("PRG #")));
        if (marker >= 0)
            m_markers << entry.statement.mid(marker, 9);
        if (entry.event == db::StatementEvent::Commit || entry.event == db::StatementEvent::Rollback) {
            const double ratio = m_statements > 0 ? double(now - m_begun) / double(m_statements * 1000) : 0;
            for (const QString& m : std::as_const(m_markers))
                m_ratios[m] = ratio;
            m_begun = -1;
        }
    }

    QElapsedTimer m_clock;
    qint64 m_begun = -1;
    qint64 m_statements = 0;
    QStringList m_markers;
    QMap<QString, double> m_ratios;
};

std::vector<double> g_closingRatios;

void reopenBigLot()
{
    db::Query reopen(QStringLiteral("Data_Base"));
    reopen.sql().setText(QStringLiteral("update talvo_mat.solicitacao_lote set usuario_fechamento = null,"
                                        " data_fechamento = null, relatorio_aprovacao = null"
                                        " where id_solicitacao_lote = :id"));
    reopen.paramByName(QStringLiteral("id")).setAsInteger(g_bigLot);
    reopen.execSql();
}

// The list on the lot's day, the lot opened in the detail screen, "Fechar" and
// "Sim"; the lot is opened again by a statement for the next closing. Each
// repetition closes the lot once and keeps the statement log's figure of the
// closing's transaction; the median of them all is printed.
void BM_ClosingTransaction2000(benchmark::State& state)
{
    std::unique_ptr<TF_SolicitacaoCompraLote, ui::Form::Deleter> list(ui::Form::create<TF_SolicitacaoCompraLote>());
    list->show();
    list->edtDataInicial->setDate(g_lotDate);
    list->edtDataFinal->setDate(g_lotDate);
    TF_SolicitacaoCompraLoteDetalhe& detail = *list->F_SolicitacaoCompraLoteDetalhe;
    detail.setReportFolder(g_dir->path());
    ui::setMessageDlgInterceptor([](const ui::MessageDlgCall& call) {
        return int(call.type == ui::MsgDlgType::Confirmation ? ui::mrYes : ui::mrOk);
    });
    TransactionClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        reopenBigLot();
        list->B_LocalizaClick(list.get());
        if (!list->MainTable().locate(QStringLiteral("ID_SOLICITACAO_LOTE"), {double(g_bigLot)})) {
            state.SkipWithError("the 2,000-line lot is not listed");
            break;
        }
        QTimer::singleShot(0, &detail, [&] {
            state.ResumeTiming();
            clock.start();
            try {
                detail.btnFecharReabrir->performClick();
            } catch (const std::exception& error) {
                state.SkipWithError(error.what());
            }
            clock.stop();
            state.PauseTiming();
            detail.closeForm();
        });
        detail.AlteraRegistro(list->MainTable());
        if (clock.ratioOf(QStringLiteral("PRG #3331")) > 0)
            g_closingRatios.push_back(clock.ratioOf(QStringLiteral("PRG #3331")));
        state.ResumeTiming();
    }
    ui::setMessageDlgInterceptor([](const ui::MessageDlgCall&) { return int(ui::mrNo); });
    reopenBigLot();
}

BENCHMARK(BM_LineQueryRaw2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_OpenDetail2000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Report20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Report2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ClosingTransaction2000)->Unit(benchmark::kMillisecond)->Iterations(1);


void openDatabase()
{
    static QTemporaryDir dir;
    g_dir = &dir;
    const QString file = dir.filePath(QStringLiteral("lot_detail.db"));
    suite::DemoGenerator::Options options;
    options.extraLots = {2000, 20};
    std::printf("generating the demo database with lots of 2,000 and 20 lines...\n");
    suite::DemoGenerator(options).createFile(file);
    g_database = new db::Database(QStringLiteral("Data_Base"));
    g_database->setDriverName(QStringLiteral("SQLITE"));
    g_database->params() << QStringLiteral("SERVER NAME=%1").arg(file) << QStringLiteral("USER NAME=TALVO");
    g_database->open();
    g_bigLot = lotWithLines(2000);
    g_smallLot = lotWithLines(20);
    db::Query date(QStringLiteral("Data_Base"));
    date.sql().setText(QStringLiteral("select data_solicitacao from talvo_mat.solicitacao_lote where id_solicitacao_lote = :id"));
    date.paramByName(QStringLiteral("id")).setAsInteger(g_bigLot);
    date.open();
    g_lotDate = date.field(0).asDateTime().date();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::SuiteInstaller::install();
    openDatabase();
    // Nothing is changed; a question at close is answered No rather than waited for.
    ui::setMessageDlgInterceptor([](const ui::MessageDlgCall&) { return int(ui::mrNo); });
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The last runs are the repetitions; the ones before them only told the
    // benchmark library how many iterations make a repetition.
    const std::vector<double> repeated(
        g_openRatios.end() - std::min<std::ptrdiff_t>(std::ptrdiff_t(g_openRatios.size()), bench::kRepetitions),
        g_openRatios.end());
    reporter.print("opening the 2,000-line lot, first lines painted / line query raw", bench::median(repeated), 1.3);
    const double small = reporter.per("BM_Report20", "lines");
    const double perLine = small > 0 ? reporter.per("BM_Report2000", "lines") / small : 0;
    reporter.print("closing report per printed line: 2,000-line lot / 20-line lot", perLine, 1.2);
    reporter.print("closing the 2,000-line lot: write transaction / its statements", bench::median(g_closingRatios),
                   1.5);
    benchmark::Shutdown();
    delete g_database;
    return 0;
}
