/*
 * Takes a printing from page setup to finished pages. exportPdf(), print() and preview() each
 * configure an output device, have layOut() place the bands using that device's metrics, and then
 * let ReportPainter paint the resulting document. layOut() brackets layOutOpen() with opening and
 * closing the dataset and with setting the current row. An empty optional, caused by beforePrint,
 * travels back as false before anything is painted. The preview repaints one document as often as
 * asked, whereas saving from it starts a whole new printing.
 */
#include "report/Report.h"

#include "db/Exception.h"
#include "db/Query.h"
#include "report/DeviceMetrics.h"
#include "report/ReportDocument.h"
#include "report/ReportLayout.h"
#include "report/ReportPainter.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStyle>
#include <QToolBar>
#include <exception>

namespace report {

namespace {

QPrinterInfo reachablePrinter(const QString& printerName)
{
    const QPrinterInfo info =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    // An unknown name, or no default printer, gives a null info, which is caught before the state
    // is looked at. Only Error and Aborted are refused afterwards, so a busy printer passes.
    if (info.isNull()) {
        throw db::Exception(printerName.isEmpty()
                                ? QStringLiteral("Nenhuma impressora padrão está configurada neste computador.")
                                : QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(printerName));
    }
    if (info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        throw db::Exception(QStringLiteral("A impressora \"%1\" não está disponível.").arg(info.printerName()));
    return info;
}

void configurePrinter(QPrinter& printer, const PageSettings& page, const QString& title)
{
    // Full-page mode puts the painter's origin at the paper's corner, the point from which band
    // positions are measured.
    printer.setFullPage(true);
    printer.setPageSize(page.qPageSize());
    printer.setPageOrientation(page.orientation() == Orientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    // A printer may refuse margins below its hardware minimum; the bands are
    // placed from the paper's corner either way.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setDocName(title);
}

QString askForPdfFile(QWidget* parent, const QString& suggested)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salvar como PDF"), suggested,
                                        QStringLiteral("Arquivo PDF (*.pdf)"));
}

// One chooser shared by all reports; the reference returned lets setPdfFileChooser() replace it.
Report::PdfFileChooser& pdfFileChooser()
{
    static Report::PdfFileChooser chooser = askForPdfFile;
    return chooser;
}

QString withPdfSuffix(const QString& path)
{
    // "vendas.PDF" stays as it is, while "vendas.txt" becomes "vendas.txt.pdf".
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QLatin1String(".pdf");
}

} // namespace

void Report::setPdfFileChooser(PdfFileChooser chooser)
{
    // Calling an empty std::function would throw, so the default takes its place.
    pdfFileChooser() = chooser ? std::move(chooser) : Report::PdfFileChooser(askForPdfFile);
}

Report::Report() = default;
Report::~Report() = default;

Band& Report::band(BandKind kind)
{
    // The lookup itself inserts an empty slot for a new kind, filled just below. Bands live on the
    // heap, so references handed out stay valid as others are added.
    auto& slot = m_bands[kind];
    if (!slot)
        slot = std::make_unique<Band>(kind);
    return *slot;
}

Band* Report::findBand(BandKind kind) const
{
    const auto it = m_bands.find(kind);
    return it == m_bands.end() ? nullptr : it->second.get();
}

ReportItem* Report::findItem(const QString& name) const
{
    // Bands are searched in BandKind order, and the first match wins if a name occurs twice.
    for (const auto& [kind, band] : m_bands) {
        if (ReportItem* item = band->findItem(name))
            return item;
    }
    return nullptr;
}

int Report::rowCount() const
{
    const db::Query* query = dataSet();
    return query && query->isActive() ? query->recordCount() : 0;
}

std::optional<ReportDocument> Report::layOut(const DeviceMetrics& metrics)
{
    db::Query* query = dataSet();
    // Noted before opening, so that a dataset the caller already had open is left open afterwards.
    const bool openedHere = query && !query->isActive();
    if (openedHere)
        query->open();
    const auto restore = [&] {
        m_record.setRecNo(0);
        if (openedHere)
            query->close();
    };
    std::optional<ReportDocument> document;
    try {
        // The first row must be current before layOutOpen() calls beforePrint, whose handler may
        // read field values.
        m_record.setRecNo(rowCount() > 0 ? 1 : 0);
        document = layOutOpen(metrics);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return document;
}

std::optional<ReportDocument> Report::layOutOpen(const DeviceMetrics& metrics)
{
    bool printReport = true;
    if (beforePrint)
        beforePrint(*this, printReport);
    if (!printReport)
        return std::nullopt;
    ReportLayout layout(*this, metrics);
    // The clock is read once, giving the whole document a single moment.
    ReportDocument document = layout.run(m_printDateTime.isValid() ? m_printDateTime : QDateTime::currentDateTime());
    // A cancelled printing returns earlier and so keeps the previous count.
    m_pageCount = document.pageCount();
    return document;
}

bool Report::exportPdf(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(m_page.pageLayout());
    writer.setTitle(m_title);
    writer.setCreator(QStringLiteral("TALVO - Sistemas Corporativos"));
    const auto document = layOut(DeviceMetrics(&writer));
    if (!document)
        return false;
    QPainter painter;
    // begin() opens the file, so a path that cannot be written is reported only now, after the
    // layout and its events have run.
    if (!painter.begin(&writer))
        throw db::Exception(QStringLiteral("Não foi possível gravar o arquivo \"%1\".").arg(QDir::toNativeSeparators(path)));
    ReportPainter::paint(*document, writer, painter);
    painter.end();
    return true;
}

bool Report::print(const QString& printerName)
{
    QPrinter printer(reachablePrinter(printerName), QPrinter::HighResolution);
    return print(printer);
}

bool Report::print(QPrinter& printer)
{
    // Replaces the page setup the caller gave the printer, and must precede the layout, which
    // measures on it.
    configurePrinter(printer, m_page, m_title);
    const auto document = layOut(DeviceMetrics(&printer));
    if (!document)
        return false;
    paintOn(printer, *document);
    return true;
}

void Report::paintOn(QPrinter& printer, const ReportDocument& document)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw db::Exception(QStringLiteral("Não foi possível imprimir em \"%1\".").arg(printer.printerName()));
    ReportPainter::paint(document, printer, painter);
    painter.end();
}

bool Report::preview(QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, m_page, m_title);
    const auto document = layOut(DeviceMetrics(&printer));
    if (!document)
        return false;
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(m_title.isEmpty() ? QStringLiteral("Visualização") : m_title);
    // Painting runs inside the dialog's event loop (also when the user prints from
    // it): a failure is carried out of the loop and raised here.
    std::exception_ptr failure;
    // The signal can fire repeatedly while the dialog is open; each time the same document is
    // painted, with no new layout and no events.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            paintOn(*target, *document);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->setZoomMode(QPrintPreviewWidget::FitInView);
    addSaveAsPdf(dialog, failure);
    dialog.setWindowState(Qt::WindowMaximized);
    dialog.exec();
    if (failure)
        std::rethrow_exception(failure);
    return true;
}

// The preview's own tool bar offers printing only; saving goes to PDF, the format
// every workstation can open and send on. A failure closes the preview and is
// raised to the caller like a painting failure.
void Report::addSaveAsPdf(QPrintPreviewDialog& dialog, std::exception_ptr& failure)
{
    auto* toolBar = dialog.findChild<QToolBar*>();
    if (!toolBar)
        return;
    auto* save = new QAction(QStringLiteral("Salvar como PDF"), &dialog);
    save->setObjectName(QStringLiteral("acSalvarPdf"));
    save->setIcon(dialog.style()->standardIcon(QStyle::SP_DialogSaveButton));
    toolBar->addSeparator();
    toolBar->addAction(save);
    // The captured references stay valid because preview() owns both objects and does not return
    // until exec() has ended.
    QObject::connect(save, &QAction::triggered, &dialog, [this, &dialog, &failure] {
        const QString suggested = (m_title.isEmpty() ? QStringLiteral("Relatorio") : m_title) + QLatin1String(".pdf");
        const QString path = pdfFileChooser()(&dialog, suggested);
        if (path.isEmpty())
            return;
        try {
            // Lays the report out again for the PDF device instead of reusing the previewed
            // document, so beforePrint runs once more and the page count is updated.
            exportPdf(withPdfSuffix(path));
        } catch (...) {
            failure = std::current_exception();
            // Ends exec(), after which preview() rethrows the stored failure.
            dialog.reject();
        }
    });
}

} // namespace report
