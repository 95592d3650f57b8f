// One save of a lot's line with every rule on (approval-authority rules, settling
// per warehouse, unified chart of accounts, a direct-application line whose
// classification box shows) in a lot of 2,000 lines, through the real request
// form, on the demo database at scale 1 and at scale 100. Every rule finds its
// rows by index, so the larger database should cost at most 1.5 times as much
// and a save should run at most 30 statements. Prints both times, the ratio and
// the statements of one save for each run, then the median ratio.
#include "purchasing/linerules/LotLineRules.h"
#include "purchasing/lotdetail/LotLineSql.h"
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/FaultHook.h"
#include "db/Field.h"
#include "db/Julian.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/Transaction.h"
#include "db/UpdateSql.h"
#include "ui/DBDateEdit.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// A run makes 32 saves: one to warm up, one to count statements, then kBatches of kSaves timed.
constexpr int kLotLines = 2000;
constexpr int kSaves = 10;
constexpr int kBatches = 3;
// Both keys are written by prepareLot, and saveCost and fillLine use them again to open the lot
// and fill in a line, so the values must stay in step through these constants.
constexpr qint64 kLot = 9000001;
constexpr qint64 kMaterial = 9000001;

// Values bind by position: the first goes to :p1, the second to :p2 and so on, so the SQL must
// name its parameters p1 to pN in the order of the list.
void exec(const QString& sql, const QVariantList& values = {})
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(sql);
    for (int i = 0; i < values.size(); ++i)
        query.paramByName(QStringLiteral("p%1").arg(i + 1)).setValue(values.at(i));
    query.execSql();
}

// A material every rule accepts and a lot of 2,000 direct-application lines on it,
// written through the engine (the suite's triggers need its functions).
void prepareLot(db::Database& database)
{
    const QDateTime today = db::wallClock(QDate::currentDate());
    // One transaction holds the whole setup; without it SQLite would commit each of the 2,000 line
    // inserts on its own.
    db::Transaction transaction(database);
    exec(QStringLiteral("INSERT INTO talvo_mat.material (codigo_material, nome, codigo_familia, codigo_grupo,"
                        " codigo_almoxarifado, codigo_identificacao, codigo_unidade_medida, aplicacao_direta,"
                        " tipo_material, situacao, data_visto) VALUES (:p1, 'MATERIAL DO BANCO', 1, 3, 1, 1, 'UN',"
                        " 0, 'M', 'L', :p2)"),
         {kMaterial, today.addDays(-30)});
    exec(QStringLiteral("INSERT INTO talvo_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (:p1, 1, 1)"),
         {kMaterial});
    exec(QStringLiteral("INSERT INTO talvo_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator,"
                        " unidade_default) VALUES (:p1, 'UN', 1, 1)"),
         {kMaterial});
    exec(QStringLiteral("INSERT INTO talvo_mat.solicitacao_lote (id_solicitacao_lote, codigo_empresa, data_solicitacao,"
                        " descricao, origem, tipo, codigo_almoxarifado, codigo_funcionario, prioridade)"
                        " VALUES (:p1, 1, :p2, 'LOTE DO BANCO', 'L', 2, 1, 1, 0)"),
         {kLot, today});
    // Lines get the numbers 8000001 to 8002000 in year 2000, so no two lines of the lot share a
    // number.
    for (int i = 1; i <= kLotLines; ++i)
        exec(QStringLiteral("INSERT INTO talvo_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                            " id_solicitacao_lote, codigo_empresa, data, tipo, origem, forma, codigo_material,"
                            " quantidade, codigo_almoxarifado, codigo_funcionario, codigo_empenho,"
                            " codigo_objeto_custo_orcamento, codigo_objeto_custo, aprovado)"
                            " VALUES (2000, :p1, :p2, 1, :p3, 2, 'L', 1, :p4, 1, 1, 1, 3103, 1, 1, 'S')"),
             {8000000 + i, kLot, today, kMaterial});
    // This update has no WHERE and so sets every row of the table, while the next one touches only
    // company 1, the company the lot and its lines belong to.
    exec(QStringLiteral("UPDATE talvo.config_talvo SET utiliza_baixa_solicit_compra = 1, plano_contas_unificado = 1,"
                        " utiliza_lead_time = 0"));
    exec(QStringLiteral("UPDATE talvo_mat.parametro_materiais SET ativar_alcadas_compras = 1 WHERE codigo_empresa = 1"));
    transaction.commit();
}

// The time is the mean of the best batch; the statement count comes from a single separate save.
struct SaveCost {
    double msPerSave = 0;
    int statements = 0;
};

// A new line typed as the user leaves it: material, quantity, account, cost
// object, delivery date.
void fillLine(TF_Detalhe_Solicitacao_Compra_Usuario& form, db::Query& line)
{
    // The insert comes first because the afterInsert hook set in saveCost works on the new line;
    // the values below are then typed over whatever it left.
    line.insert();
    line.fieldByName(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(double(kMaterial));
    line.fieldByName(QStringLiteral("QUANTIDADE")).setAsFloat(2);
    line.fieldByName(QStringLiteral("CODIGO_EMPENHO")).setAsFloat(3103);
    line.fieldByName(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(1);
    // The date goes in through the form's control, not through the field as the other values do.
    form.AdrockDBDateTimeEdit2->setDate(QDate::currentDate().addDays(10));
}

// A save a rule refused shows in the messages printed at the end.
void save(TF_Detalhe_Solicitacao_Compra_Usuario& form, db::Query& line)
{
    // A refused save cancels the line, so that the next fillLine starts from a clean one. Any
    // other exception passes through and ends the run.
    try {
        form.Grava();
    } catch (const db::SilentAbort&) {
        line.cancel();
    }
}

double timedSave(TF_Detalhe_Solicitacao_Compra_Usuario& form, db::Query& line)
{
    // Filling the line stays outside the clock, so only the save is timed. The result is wall time
    // in milliseconds: 2,500,000 ns gives 2.5.
    fillLine(form, line);
    QElapsedTimer timer;
    timer.start();
    save(form, line);
    return timer.nsecsElapsed() / 1e6;
}

void measureSaves(TF_Detalhe_Solicitacao_Compra_Usuario& form, db::Query& line, db::Database& database, SaveCost& cost)
{
    // NovoRegistro has already begun a record on the form; it is dropped so that each measured
    // save starts with its own insert.
    form.Cancela();
    timedSave(form, line);  // statements prepared once, as a user's first save does
    fillLine(form, line);
    // Counting starts after the line is filled, so the statements of the insert hook are left out,
    // and it is disarmed before the timed batches.
    db::FaultHook::count(database);
    save(form, line);
    cost.statements = db::FaultHook::statementsSince(database);
    db::FaultHook::disarm(database);
    // Starts at the largest double so that the first batch always replaces it. With batch means of
    // 4.0, 5.2 and 4.4 ms the result is 4.0, since a busy machine can only add time.
    cost.msPerSave = std::numeric_limits<double>::max();
    for (int batch = 0; batch < kBatches; ++batch) {
        double total = 0;
        for (int i = 0; i < kSaves; ++i)
            total += timedSave(form, line);
        cost.msPerSave = std::min(cost.msPerSave, total / kSaves);
    }
}

// Builds a fresh database of the given scale, opens the request form on the prepared lot and
// measures saves from inside the form's event loop. The folder is declared before the database, so
// it is destroyed after it and the file is no longer open when the folder is removed.
SaveCost saveCost(int scale)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("scale%1.db").arg(scale));
    suite::DemoGenerator::Options options;
    options.scale = scale;
    suite::DemoGenerator(options).createFile(file);
    SaveCost cost;
    // The queries here find their database by this name, so one call's database must be gone
    // before the next call creates its own.
    db::Database database(QStringLiteral("Data_Base"));
    database.setDriverName(QStringLiteral("SQLITE"));
    database.params() << QStringLiteral("SERVER NAME=%1").arg(file)
                      << QStringLiteral("USER NAME=%1").arg(QLatin1String(suite::DemoGenerator::kUserAll));
    database.open();
    prepareLot(database);
    db::UpdateSql update;
    LotLineSql::setLineStatements(update);
    db::Query lot(QStringLiteral("Data_Base"));
    lot.sql().setText(QStringLiteral("select * from talvo_mat.solicitacao_lote where id_solicitacao_lote = %1").arg(kLot));
    lot.open();
    db::Query line(QStringLiteral("Data_Base"));
    line.sql().setText(LotLineSql::solicitacaoCompra());
    line.paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(kLot);
    line.setCachedUpdates(true);
    line.setUpdateObject(&update);
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form(
        ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
    form->vOrigem = QStringLiteral("L");
    // The hooks hold the lot query and the form by reference, so both must outlive any insert or
    // post on the line.
    line.afterInsert = [&lot](db::Query& q) { LotLineRules::Q_SolicitacaoCompraAfterInsert(q, lot); };
    line.beforePost = [&lot, &form](db::Query& q) { LotLineRules::Q_SolicitacaoCompraBeforePost(q, lot, *form); };
    line.open();
    // Checks every 10 ms until the form is visible, then measures and closes it. It captures
    // itself by reference to rearm the timer, so it has to live until the form has closed.
    std::function<void()> whenShown = [&] {
        if (!form->isVisible()) {
            QTimer::singleShot(10, whenShown);
            return;
        }
        measureSaves(*form, line, database, cost);
        form->closeForm();
    };
    // Queued before NovoRegistro because that call holds the thread until closeForm; a timer set
    // after it would come too late to measure anything.
    QTimer::singleShot(0, whenShown);
    form->NovoRegistro(line);
    // The form goes before the queries it works on are closed.
    form.reset();
    line.close();
    lot.close();
    return cost;
}

void BM_LineSave(benchmark::State& state)
{
    QStringList messages;
    // Answers OK to every message so that no dialog stops the run waiting for a user, and keeps
    // the texts for printing.
    const auto previous = ui::setMessageDlgInterceptor([&messages](const ui::MessageDlgCall& call) {
        messages << call.text;
        return int(ui::mrOk);
    });
    for (auto _ : state) {
        saveCost(1);  // the first form of the process pays for fonts and styles
        const SaveCost small = saveCost(1);
        const SaveCost large = saveCost(100);
        state.counters["scale1_ms"] = small.msPerSave;
        state.counters["scale100_ms"] = large.msPerSave;
        // For example, 4 ms at scale 1 and 5 ms at scale 100 give 1.25, within the goal of 1.5.
        state.counters["scale_ratio"] = large.msPerSave / small.msPerSave;
        state.counters["statements"] = large.statements;
        std::printf("one line save in a lot of %d lines, every rule on: scale 1 %.2f ms, scale 100 %.2f ms per save"
                    " (ratio %.2f, goal <= 1.5); %d statements per save (scale 1), %d (scale 100) (goal <= 30)\n",
                    kLotLines, small.msPerSave, large.msPerSave, large.msPerSave / small.msPerSave, small.statements,
                    large.statements);
    }
    // Restored before the function returns, because the interceptor writes to the local message
    // list.
    ui::setMessageDlgInterceptor(previous);
    for (const QString& message : messages)
        std::printf("unexpected message: %s\n", qPrintable(message));
}

// One iteration already generates three databases, so the library must not choose the count
// itself. The time it reports covers all that setup; the figures that matter are the counters.
BENCHMARK(BM_LineSave)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication reads it, and only when empty, so a run can still choose another
    // platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::SuiteInstaller::install();
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The benchmark name and the counter names used below must match those set in BM_LineSave.
    auto& save = reporter.counters["BM_LineSave"];
    reporter.print("one line save, every rule on: scale 100 / scale 1", save["scale_ratio"], 1.5);
    std::printf("statements per save at scale 100: %.0f (goal <= 30)\n", save["statements"]);
    benchmark::Shutdown();
    return 0;
}
