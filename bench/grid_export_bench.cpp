// Exporting the lot list to XLSX at scale 100, in one run: the screen's 30-day list
// of every company and situation (about 8,000 lots) written through the grid's
// export, next to walking the same rows of the open list through the engine and
// making the display text of every visible column (goal: at most 2x). Both start
// from the screen's open list with every row read, so the ratio is the cost of the
// file itself.
//
// The demo database is generated into a temporary folder (a few seconds), or taken
// from TALVO_LOT_LIST_DB when that names an existing file (generated with
// talvo-sql --create-demo FILE --scale 100 on the same day). CPU times: the
// machines it runs on are often shared, and the work measured runs on one thread.
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"
#include "suite/DemoGenerator.h"
#include "suite/SuiteInstaller.h"

#include "db/Database.h"
#include "db/Field.h"
#include "db/Query.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/GridModel.h"
#include "grid/GridSheetExport.h"
#include "shared/U_TALVO.h"
#include "sheet/XlsxWriter.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateEdit.h"
#include "ui/Form.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "RatioReporter.h"
#include "ScaleDemoFile.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

QString g_file;
QTemporaryDir* g_output = nullptr;
db::Database* g_database = nullptr;
TF_SolicitacaoCompraLote* g_screen = nullptr;

grid::TableView& view()
{
    return *g_screen->cxGridPrincipalDBBandedTableView1;
}

void BM_ExportXlsx(benchmark::State& state)
{
    const QString path = g_output->filePath(QStringLiteral("lotes.xlsx"));
    int rows = 0;
    for (auto _ : state) {
        const grid::GridSheetExport sheetExport(view());
        sheet::XlsxWriter writer(path);
        if (!sheetExport.writeTo(writer) || !writer.commit()) {
            state.SkipWithError(writer.errorText(3).toStdString().c_str());
            return;
        }
        rows = sheetExport.rowCount();
    }
    state.counters["rows"] = rows;
}

void BM_WalkDisplayTexts(benchmark::State& state)
{
    int rows = 0;
    for (auto _ : state) {
        const grid::GridSheetExport sheetExport(view());
        const grid::GridModel& model = view().gridModel();
        std::vector<std::pair<db::Query*, int>> fields;
        for (int column : sheetExport.columns())
            if (db::Field* field = model.fieldOf(column))
                fields.emplace_back(&field->query(), field->index());
        rows = sheetExport.rowCount();
        for (int recNo = 1; recNo <= rows; ++recNo)
            for (const auto& [query, index] : fields)
                benchmark::DoNotOptimize(query->displayTextAt(recNo, index));
    }
    state.counters["rows"] = rows;
}

BENCHMARK(BM_WalkDisplayTexts)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void openDatabase()
{
    static QTemporaryDir dir;
    g_file = bench::scaleDemoFile(dir);
    g_database = new db::Database(QStringLiteral("Data_Base"));
    g_database->setDriverName(QStringLiteral("SQLITE"));
    g_database->params() << QStringLiteral("SERVER NAME=%1").arg(g_file) << QStringLiteral("USER NAME=TALVO");
    g_database->open();
}

// The screen shown and asked for every company over 30 days, every situation,
// with every row read.
void openThirtyDayList()
{
    g_screen = ui::Form::create<TF_SolicitacaoCompraLote>();
    g_screen->resize(1280, 800);
    g_screen->show();
    g_screen->DBComboBoxEmpresa->setCurrentIndex(0);
    g_screen->edtDataInicial->setDate(GetDataHoraServidor().date().addDays(-30));
    for (ui::CheckBox* box : {g_screen->chkNaoAprovadas, g_screen->chkCompradas, g_screen->chkIncompletas})
        box->setChecked(true);
    g_screen->B_LocalizaClick(g_screen);
    std::printf("rows listed: %d\n", g_screen->MainTable().recordCount());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    suite::SuiteInstaller::install();
    openDatabase();
    QTemporaryDir output;
    g_output = &output;
    openThirtyDayList();
    RatioReporter::initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.ratio("exporting the 30-day lot list to XLSX / walking its rows' display texts", "BM_ExportXlsx",
                   "BM_WalkDisplayTexts", 2.0);
    benchmark::Shutdown();
    ui::Form::Deleter{}(g_screen);
    delete g_database;
    return 0;
}
