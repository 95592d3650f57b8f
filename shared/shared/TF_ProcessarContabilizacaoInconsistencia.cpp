/*
 * Shows the accounting inconsistencies recorded on the server in a grid and prints them as a
 * report. One query feeds both: the grid through DS_Inconsistencia, the report directly. The
 * constructor builds query, grid and report without reading data; FormCreate opens the query and
 * works out the company name and period. Those two texts wait in members until
 * RelatorioBeforePrint copies them into the page header. The column table is shared by the
 * report's header and detail, while the grid keeps its own list.
 */
#include "shared/TF_ProcessarContabilizacaoInconsistencia.h"

#include "framework/GridExportCommand.h"

#include "shared/U_TALVO.h"

#include "db/Format.h"
#include "db/FormatSettings.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "report/Band.h"
#include "report/DataField.h"
#include "report/Label.h"
#include "report/Line.h"
#include "report/Memo.h"
#include "report/SystemData.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <vector>

namespace {

const QString kConnection = QStringLiteral("Data_Base");

// Where a column sits in the report, in millimetres from the band's left edge.
struct ReportColumn {
    // Also a name the query must return, as the detail band binds to it.
    QString field;
    QString heading;
    qreal left;
    // Zero means the column runs to the band's right edge. In a band 197.3 mm wide, one starting
    // at 119 would get 78.3 mm.
    qreal width;
    Qt::Alignment alignment;
};

// Built on the first call and then reused. Header and detail both walk this list, so a change here
// moves a heading and its data together. Keep each left edge beyond the previous left plus width:
// the first column ends at 14 and the next starts at 17.
const std::vector<ReportColumn>& reportColumns()
{
    static const std::vector<ReportColumn> columns{
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 0, 14, Qt::AlignRight},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 17, 18, Qt::AlignLeft},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 36, 14, Qt::AlignRight},
        {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 53, 38, Qt::AlignLeft},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 94, 23, Qt::AlignLeft},
        {QStringLiteral("DESCRICAO_ERRO"), QStringLiteral("Descrição"), 119, 0, Qt::AlignLeft},  // to the right edge
    };
    return columns;
}

// Uses the server's date, not this computer's, in the module's short date format.
QString serverDate()
{
    return db::formatDateTime(db::FormatSettings::global().shortDateFormat, GetDataHoraServidor());
}

// Returns the same item, so a call can be chained or its address kept, as the header band does.
// Callers pass only the horizontal alignment; vertical centring is added here.
template <class Item>
Item& styled(Item& item, qreal points, bool italic = false, Qt::Alignment alignment = Qt::AlignLeft)
{
    item.setFontSize(points);
    item.setItalic(italic);
    item.setAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent,
                                                                                   const QString& name)
    : TF_Single_Form5(parent, name)
    , Q_Inconsistencia(kConnection)
    , DS_Inconsistencia(&Q_Inconsistencia)
{
    setCaption(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    ToolButton1 = new ui::ToolButton(ToolBar1, QStringLiteral("ToolButton1"), ui::ToolButton::Style::Divider, 8);
    ToolBar1->addControl(ToolButton1);
    B_Imprime = addSpeedButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir o relatório"), QStyle::SP_DialogSaveButton);
    B_Imprime->onClick = [this](QObject* s) { B_ImprimeClick(s); };
    // The query's fields are declared before the grid and the report are bound to it.
    createQuery();
    createGrid();
    createReport();
    resize(885, 560);
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::createQuery()
{
    // i.* brings the full descricao_erro, which the report prints, and the extra column its first
    // 250 characters, which the grid shows. Rows come by date, then by especie within a date.
    Q_Inconsistencia.sql().setLines({QStringLiteral("select i.*,"),
                                     QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                                     QStringLiteral("  from talvo_fis.inconsistencia_contabilizacao i"),
                                     QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
    // The list is about days; the time of the refused document would only crowd
    // the column.
    Q_Inconsistencia.declareField(QStringLiteral("DATA"), db::FieldType::DateTime, QStringLiteral("dd/mm/yyyy"));
    // The length matches the 250 of the substr above; change both together.
    Q_Inconsistencia.declareField(QStringLiteral("DESCRICAO"), db::FieldType::Text, {}, 250);
}

void TF_ProcessarContabilizacaoInconsistencia::createGrid()
{
    cxGrid1 = new grid::TableView(clientArea(), QStringLiteral("cxGrid1"));
    cxGrid1->setReadOnly(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->setDataSource(&DS_Inconsistencia);
    framework::GridExportCommand::addToContextMenu(*cxGrid1);
    const struct {
        QString field;
        QString caption;
        int width;
    } columns[] = {
        {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("Empresa"), 76},
        {QStringLiteral("DATA"), QStringLiteral("Data"), 74},
        {QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69},
        {QStringLiteral("ESPECIE"), QStringLiteral("Espécie"), 126},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento"), 146},
        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 380},
    };
    // The order of the list matters: the row count below goes to column 0, and the last column is
    // the one stretched.
    for (const auto& column : columns)
        cxGrid1->addColumn(column.field, column.caption, column.width).setHeaderAlignment(Qt::AlignCenter);
    cxGrid1->column(0).setFooterSummary(grid::SummaryKind::Count, QStringLiteral("Total:,0"));
    // The description takes whatever width the other columns leave.
    cxGrid1->horizontalHeader()->setStretchLastSection(true);
    clientLayout()->setContentsMargins(0, 0, 0, 0);
    clientLayout()->addWidget(cxGrid1);
}

void TF_ProcessarContabilizacaoInconsistencia::createReport()
{
    // Title, paper and margins are set before the bands are built, because createReportHeader
    // reads the title back and the band builders read the band width to place their items.
    Relatorio.setTitle(QStringLiteral("Relação Inconsistências Contabilização"));
    Relatorio.page().setPaperSize(report::PaperSize::A4);
    Relatorio.page().setOrientation(report::Orientation::Portrait);
    Relatorio.page().setMargins(QMarginsF(6.35, 6.35, 6.35, 19.05));
    Relatorio.setDataSet(&Q_Inconsistencia);
    createReportHeader(Relatorio.band(report::BandKind::PageHeader));
    createReportDetail(Relatorio.band(report::BandKind::Detail));
    createReportFooter(Relatorio.band(report::BandKind::PageFooter));
    Relatorio.beforePrint = [this](report::Report& r, bool&) { RelatorioBeforePrint(r); };
}

void TF_ProcessarContabilizacaoInconsistencia::createReportHeader(report::Band& header)
{
    const qreal width = Relatorio.page().bandWidthMm();
    header.setHeight(25.5);
    // The title takes the right three quarters of the band and is aligned to its right edge.
    auto& title = header.add<report::Label>(Relatorio.title(), QRectF(width / 4, 0, width * 3 / 4, 7));
    styled(title, 14, false, Qt::AlignRight).setBold(true);
    header.add<report::Line>(QRectF(0, 8, width, 0));
    styled(header.add<report::Label>(QStringLiteral("Empresa:"), QRectF(0, 9.5, 15, 4.5)), 9, true);
    // The dash only holds the place. The pointer is kept because the company is not known while
    // the constructor runs; RelatorioBeforePrint sets the real text, and likewise for the period.
    pplbEmpresa = &styled(header.add<report::Label>(QStringLiteral("-"), QRectF(17, 9.5, width - 17, 4.5)), 9, true);
    pplbEmpresa->setName(QStringLiteral("pplbEmpresa"));
    styled(header.add<report::Label>(QStringLiteral("Período:"), QRectF(0, 14, 15, 4.5)), 9, true);
    pplbPeriodo = &styled(header.add<report::Label>(QStringLiteral("-"), QRectF(17, 14, width - 17, 4.5)), 9, true);
    pplbPeriodo->setName(QStringLiteral("pplbPeriodo"));
    header.add<report::Line>(QRectF(0, 19.5, width, 0));
    for (const ReportColumn& column : reportColumns()) {
        // Resolves a zero width to the rest of the band, as the detail band does, so the last
        // heading spans the same room as its text.
        const qreal columnWidth = column.width > 0 ? column.width : width - column.left;
        styled(header.add<report::Label>(column.heading, QRectF(column.left, 20.5, columnWidth, 4)), 8, false,
               column.alignment);
    }
    header.add<report::Line>(QRectF(0, 25, width, 0));
}

void TF_ProcessarContabilizacaoInconsistencia::createReportDetail(report::Band& detail)
{
    const qreal width = Relatorio.page().bandWidthMm();
    detail.setHeight(4.5);
    for (const ReportColumn& column : reportColumns()) {
        // Columns of fixed width become single fields; the one with zero width falls through to
        // the memo below.
        if (column.width > 0) {
            styled(detail.add<report::DataField>(column.field, QRectF(column.left, 0.5, column.width, 3.8)), 8,
                   false, column.alignment);
            continue;
        }
        // The description can be long, so it goes in a memo allowed to stretch beyond the 3.8 mm
        // given here instead of being held to one line.
        auto& description = detail.add<report::Memo>(QRectF(column.left, 0.5, width - column.left, 3.8));
        description.setFieldName(column.field);
        description.setStretch(true);
        description.setFontSize(8);
    }
}

void TF_ProcessarContabilizacaoInconsistencia::createReportFooter(report::Band& footer)
{
    const qreal width = Relatorio.page().bandWidthMm();
    footer.setHeight(7);
    footer.add<report::Line>(QRectF(0, 0.5, width, 0));
    styled(footer.add<report::Label>(QStringLiteral("Talvo - Sistemas Corporativos - RB"), QRectF(0, 1.5, 80, 4.5)), 9);
    styled(footer.add<report::Label>(QStringLiteral("Emissão:"), QRectF(88, 1.5, 16, 4.5)), 9);
    styled(footer.add<report::SystemData>(report::SystemDataKind::Date, QRectF(104, 1.5, 25, 4.5)), 9);
    // The label and number are placed from the right edge: the label ends 18 mm before it, where
    // the number's box starts.
    styled(footer.add<report::Label>(QStringLiteral("Pag.:"), QRectF(width - 30, 1.5, 12, 4.5)), 9);
    styled(footer.add<report::SystemData>(report::SystemDataKind::PageNumber, QRectF(width - 18, 1.5, 18, 4.5)), 9,
           false, Qt::AlignRight);
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate(QObject* Sender)
{
    TF_Single_Form5::FormCreate(Sender);
    // Opened here and not in the constructor, so building the form reads nothing from the
    // database.
    Q_Inconsistencia.open();
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    const QString from = serverDate();
    // Both ends are the server's current date, so the period reads as one day given twice, unless
    // midnight passes between the two calls. It is not taken from the rows listed.
    sPeriodoContabil = from + QStringLiteral(" a ") + serverDate();
}

void TF_ProcessarContabilizacaoInconsistencia::FormShow(QObject* Sender)
{
    TF_Single_Form5::FormShow(Sender);
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick(QObject* /*Sender*/)
{
    Relatorio.print();
}

// Replaces the dashes with the texts prepared in FormCreate, which therefore has to run before
// printing; without it both labels would be blank.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint(report::Report& /*Sender*/)
{
    pplbEmpresa->setText(sEmpresaContabil);
    pplbPeriodo->setText(sPeriodoContabil);
}

// Writes the same report that B_ImprimeClick prints to the given path, with the same bands and
// query.
void TF_ProcessarContabilizacaoInconsistencia::exportPdf(const QString& path)
{
    Relatorio.exportPdf(path);
}
