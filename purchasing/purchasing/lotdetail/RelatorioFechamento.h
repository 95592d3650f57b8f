#pragma once

#include <QImage>
#include <functional>
#include <memory>

namespace db {
class Query;
}
namespace report {
class Report;
}

// The closing report of a lot: the signed-off request on Letter paper, one
// detail per line of Q_Relatorio (the lot's printable lines with their stock,
// consumption and prices), the lot's header on top of every page taken from the
// first row, and a footer with the user, the moment of issue and the page.
//
// Owned by the lot detail screen; the company logo is read once for the
// screen's lifetime, and a logo that cannot be read is left out.
class RelatorioFechamento {
public:
    explicit RelatorioFechamento(db::Query& data);
    ~RelatorioFechamento();

    // Prints the open (or closed: it is opened for the printing) data to a PDF file.
    void exportPdf(const QString& path);
    report::Report& report() { return *m_report; }

    // Where the logo comes from (the current company's, by default).
    void setLogoSource(std::function<QImage()> source) { m_logoSource = std::move(source); }

    void RelatorioFechamentoBeforePrint(report::Report& report, bool& printReport);

private:
    void buildPage();
    void buildHeader();
    void buildColumnTitles();
    void buildDetail();
    void buildFooter();

    std::unique_ptr<report::Report> m_report;
    std::function<QImage()> m_logoSource;
    bool m_logoLoaded = false;
    QImage m_logo;
};
