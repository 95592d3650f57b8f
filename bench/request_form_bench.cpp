// The request form's material lookup over a catalogue of 600,000 materials: opening
// it (first page of rows) and a "Contendo" search for a word, through the engine,
// against a raw SQLite scan that counts the materials whose name contains the word.
// Prints the ratios and the CPU times of each run, then the median ratios.
//
// The catalogue is generated into a temporary folder, or kept in the file that
// TALVO_CATALOGUE_DB names (generated there when it does not exist yet).
//
// Second: leaving the material box of a new request (blocked check, stock
// existence, permission, proposal, panel with its nine server functions) on the
// demo database at scale 1 and at scale 100, through the real form. Every
// statement it runs should find its rows by index, so the larger database costs
// at most 1.5 times as much. Prints both times, the ratio and the number of
// statements one exit runs, for each run, then the median ratio.
#include "purchasing/request/RequestStatements.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/StatementLog.h"
#include "db/UpdateSql.h"
#include "ui/DBEdit.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include "RatioReporter.h"
#include "ThreadCpuTimer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <algorithm>
#include <cstdio>
#include <limits>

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
    g_file = qEnvironmentVariable("TALVO_CATALOGUE_DB");
    if (!g_file.isEmpty() && QFile::exists(g_file))
        return;
    if (g_file.isEmpty()) {
        g_dir = new QTemporaryDir;
        g_file = g_dir->filePath(QStringLiteral("catalogue.db"));
    }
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
    ThreadCpuTimer timer;
    sqlite3_step(statement);
    const double ms = timer.elapsedMs();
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
    ThreadCpuTimer timer;
    query.open();
    query.fetchMore(kFirstPage);
    const double first = timer.elapsedMs();
    const int rows = query.recordCount();
    return {first, timer.elapsedMs(), rows};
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
        state.counters["open_first_ratio"] = open.firstRows / raw;
        state.counters["search_first_ratio"] = search.firstRows / raw;
        state.counters["search_all_ratio"] = search.allRows / raw;
        std::printf("materials %lld; raw count scan %.1f ms; lookup opening: first %d rows %.1f ms (ratio %.2f);"
                    " \"Contendo\" %s: first rows %.1f ms (ratio %.2f), all %d rows %.1f ms (ratio %.2f)\n",
                    static_cast<long long>(kMaterials), raw, kFirstPage, open.firstRows, open.firstRows / raw,
                    qPrintable(kWord), search.firstRows, search.firstRows / raw, search.rows, search.allRows,
                    search.allRows / raw);
    }
}

BENCHMARK(BM_MaterialLookup)->Iterations(1)->Unit(benchmark::kMillisecond);

// --- leaving the material box at two scales ---------------------------------------

constexpr int kExits = 20;
constexpr int kBatches = 5;

// The caller's query as the lot list gives it for a single request: the request
// view with the display names, and the defaults a caller places in a new row.
const char* const kRequestSql =
    "SELECT V.*, E.RAZAO_SOCIAL, OC.DESCRICAO DESC_OBJETO_CUSTO_ORCAMENTO, EM.DESCRICAO DESCRICAO_EMPENHO,"
    " F.NOME NOME_FUNCIONARIO, A.NOME NOME_ALMOXARIFADO"
    "  FROM TALVO_MAT.V_SOLICITACAO_COMPRA_USUARIO V"
    "  LEFT JOIN TALVO_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA"
    "  LEFT JOIN TALVO_GER.OBJETO_CUSTO OC ON OC.CODIGO_OBJETO_CUSTO = V.CODIGO_OBJETO_CUSTO_ORCAMENTO"
    "  LEFT JOIN TALVO_GER.EMPENHO EM ON EM.CODIGO_EMPENHO = V.CODIGO_EMPENHO"
    "  LEFT JOIN TALVO_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = V.CODIGO_FUNCIONARIO"
    "  LEFT JOIN TALVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = V.CODIGO_ALMOXARIFADO"
    " WHERE V.ANO_SOLICITACAO = 0 AND V.NUMERO_SOLICITACAO = 0";

// A material every rule of the box accepts: in stock, of an active group the user
// may request, never blocked, released for purchase, for stock.
const char* const kAcceptedMaterial =
    "SELECT m.codigo_material FROM talvo_mat__material m"
    " WHERE ifnull(m.aplicacao_direta, 0) = 0 AND m.codigo_identificacao = 1 AND m.situacao <> 'B'"
    "   AND NOT EXISTS (SELECT 1 FROM talvo_mat__historico_bloqueio_material h WHERE h.codigo_material = m.codigo_material)"
    "   AND EXISTS (SELECT 1 FROM talvo_mat__estoque e WHERE e.codigo_material = m.codigo_material AND e.ativo = 1)"
    "   AND EXISTS (SELECT 1 FROM talvo_mat__grupo g WHERE g.codigo_familia = m.codigo_familia"
    "               AND g.codigo_grupo = m.codigo_grupo AND g.ativo = 1)"
    "   AND EXISTS (SELECT 1 FROM talvo_mat__grupo_usuario u WHERE u.codigo_familia = m.codigo_familia"
    "               AND u.codigo_grupo = m.codigo_grupo AND u.usuario = 'TALVO' AND u.solicita_compra = 1)"
    " ORDER BY m.codigo_material LIMIT 1";

qint64 acceptedMaterial(const QString& file)
{
    sqlite3* handle = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(handle, kAcceptedMaterial, -1, &statement, nullptr);
    const qint64 code = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return code;
}

struct ExitCost {
    double msPerExit = 0;
    int statements = 0;
    QStringList messages;
};

// Runs the exits inside the form's modal loop, on a new request of the caller's query.
void measureExits(TF_Detalhe_Solicitacao_Compra_Usuario& form, db::Query& request, qint64 material, ExitCost& cost)
{
    auto leave = [&] {
        request.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(material));
        try {
            form.DBEdit2Exit(form.DBEdit2);
        } catch (const db::SilentAbort&) {
        }
    };
    leave();  // statements prepared once, as a user's first exit does
    int statements = 0;
    db::StatementLog::setHook([&statements](const db::StatementLogEntry& entry) {
        if (entry.event == db::StatementEvent::Execute)
            ++statements;
    });
    leave();
    db::StatementLog::setHook({});
    cost.statements = statements;
    // The best of a few batches: the machine is shared, and a batch that another
    // program slowed down says nothing about the statements.
    cost.msPerExit = std::numeric_limits<double>::max();
    for (int batch = 0; batch < kBatches; ++batch) {
        ThreadCpuTimer timer;
        for (int i = 0; i < kExits; ++i)
            leave();
        cost.msPerExit = std::min(cost.msPerExit, timer.elapsedMs() / kExits);
    }
}

ExitCost exitCost(int scale)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scale%1.db").arg(scale));
    suite::DemoGenerator::Options options;
    options.scale = scale;
    suite::DemoGenerator(options).createFile(file);
    const qint64 material = acceptedMaterial(file);
    ExitCost cost;
    {
        db::Database database(QStringLiteral("Data_Base"));
        database.setDriverName(QStringLiteral("SQLITE"));
        database.params() << QStringLiteral("SERVER NAME=%1").arg(file)
                          << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll));
        database.open();
        db::UpdateSql update;
        db::Query request(QStringLiteral("Data_Base"));
        request.sql().setText(QString::fromLatin1(kRequestSql));
        request.setCachedUpdates(true);
        request.setUpdateObject(&update);
        request.afterInsert = [](db::Query& q) {
            q.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(1);
            q.fieldByName(QStringLiteral("DATA")).setAsDateTime(QDateTime(QDate::currentDate(), QTime()));
            q.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
            q.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setAsInteger(1);
        };
        request.open();
        std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form(
            ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
        std::function<void()> whenShown = [&] {
            if (!form->isVisible()) {
                QTimer::singleShot(10, whenShown);
                return;
            }
            measureExits(*form, request, material, cost);
            form->Cancela();
            form->closeForm();
        };
        QTimer::singleShot(0, whenShown);
        form->NovoRegistro(request);
        form.reset();
        request.close();
    }
    return cost;
}

void BM_LeavingTheMaterialBox(benchmark::State& state)
{
    QStringList messages;
    const auto previous = ui::setMessageDlgInterceptor([&messages](const ui::MessageDlgCall& call) {
        messages << call.text;
        return int(ui::mrOk);
    });
    for (auto _ : state) {
        exitCost(1);  // the first form of the process pays for fonts and styles
        const ExitCost small = exitCost(1);
        const ExitCost large = exitCost(100);
        state.counters["scale1_ms"] = small.msPerExit;
        state.counters["scale100_ms"] = large.msPerExit;
        state.counters["scale_ratio"] = large.msPerExit / small.msPerExit;
        std::printf("leaving the material box: scale 1 %.2f ms, scale 100 %.2f ms per exit (ratio %.2f);"
                    " %d statements per exit (scale 1), %d (scale 100)\n",
                    small.msPerExit, large.msPerExit, large.msPerExit / small.msPerExit, small.statements,
                    large.statements);
    }
    ui::setMessageDlgInterceptor(previous);
    for (const QString& message : messages)
        std::printf("unexpected message: %s\n", qPrintable(message));
}

BENCHMARK(BM_LeavingTheMaterialBox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::SuiteInstaller::install();
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    auto& lookup = reporter.counters["BM_MaterialLookup"];
    reporter.print("material lookup, opening: first rows / raw count scan", lookup["open_first_ratio"]);
    reporter.print("material lookup, \"Contendo\": first rows / raw count scan", lookup["search_first_ratio"], 2.0);
    reporter.print("material lookup, \"Contendo\": all rows / raw count scan", lookup["search_all_ratio"]);
    reporter.print("leaving the material box: scale 100 / scale 1",
                   reporter.counters["BM_LeavingTheMaterialBox"]["scale_ratio"], 1.5);
    benchmark::Shutdown();
    delete g_dir;
    return 0;
}
