#pragma once

#include "report/Band.h"
#include "report/BandKind.h"
#include "report/PageSettings.h"
#include "report/RecordContext.h"

#include <QDateTime>
#include <QString>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace db {
class Query;
}

namespace report {

class DeviceMetrics;
struct ReportDocument;

// A banded report: page settings, at most one band of each kind, and a dataset
// whose rows the detail band prints, one printing per row, in the dataset's order.
//
//   report::Report r;
//   r.page().setOrientation(report::Orientation::Landscape);
//   r.setDataSet(&query);
//   auto& header = r.band(report::BandKind::PageHeader);
//   header.setHeight(12);
//   header.add<report::Label>("Relação", QRectF(0, 0, 100, 8)).setBold(true);
//   r.band(report::BandKind::Detail).setHeight(5);
//   r.band(report::BandKind::Detail).add<report::DataField>("CODIGO", QRectF(0, 0, 20, 5));
//   r.exportPdf(path);
//
// Printing runs in two passes: the layout pass runs the events and places every
// band on a page; the painting pass paints the pages, knowing the page count.
// The dataset is read with Query::valueAt, so its current record does not move;
// a closed dataset is opened for the printing and closed again. Without a
// dataset, or over an empty one, the report prints its other bands only.
//
// Failures (a field that does not exist, a file that cannot be written, a printer
// that cannot be reached) are db::Exception with a message for the user.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSettings& page() { return m_page; }
    const PageSettings& page() const { return m_page; }

    Band& band(BandKind kind);             // created, empty and 0 mm high, on first use
    Band* findBand(BandKind kind) const;
    ReportItem* findItem(const QString& name) const;  // in any band

    db::Query* dataSet() const { return m_record.dataSet(); }
    void setDataSet(db::Query* dataSet) { m_record.setDataSet(dataSet); }

    // Document title in the PDF and caption of the preview window.
    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // The moment printed by date and time items; invalid (the default) means the
    // clock at the start of each printing.
    void setPrintDateTime(const QDateTime& moment) { m_printDateTime = moment; }

    // Runs once at the start of each printing, with the first row current.
    // printReport starts true; setting it false cancels the printing.
    std::function<void(Report& report, bool& printReport)> beforePrint;

    // While printing: the row being printed (1-based; 0 for none) and its values.
    RecordContext& record() { return m_record; }
    const RecordContext& record() const { return m_record; }
    int currentRecNo() const { return m_record.recNo(); }
    QVariant fieldValue(const QString& fieldName) const { return m_record.value(fieldName); }
    QString fieldText(const QString& fieldName) const { return m_record.displayText(fieldName); }
    int rowCount() const;

    // Pages of the last printing.
    int pageCount() const { return m_pageCount; }

    // Where the preview's "Salvar como PDF" asks for the file (the suggested name
    // is given); an empty answer cancels. By default the system's save dialog;
    // tests put their own here, and an empty one brings the default back.
    using PdfFileChooser = std::function<QString(QWidget* parent, const QString& suggested)>;
    static void setPdfFileChooser(PdfFileChooser chooser);

    // Each returns false when the before-print event cancelled the printing.
    // preview() shows a modal preview window ("Visualização" unless a title is
    // set), maximised and zoomed to fit the page, from which the user may print
    // or save the report as a PDF file.
    bool exportPdf(const QString& path);
    bool preview(QWidget* parent = nullptr);
    // An empty name means the system's default printer. A printer that is not
    // installed or is in an error state is refused before anything is sent.
    bool print(const QString& printerName = {});
    bool print(QPrinter& printer);

private:
    std::optional<ReportDocument> layOut(const DeviceMetrics& metrics);
    std::optional<ReportDocument> layOutOpen(const DeviceMetrics& metrics);
    void paintOn(QPrinter& printer, const ReportDocument& document);
    void addSaveAsPdf(QPrintPreviewDialog& dialog, std::exception_ptr& failure);

    PageSettings m_page;
    std::map<BandKind, std::unique_ptr<Band>> m_bands;
    RecordContext m_record;
    QString m_title;
    QDateTime m_printDateTime;
    int m_pageCount = 0;
};

} // namespace report
