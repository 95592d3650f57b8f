#pragma once

#include "framework/TF_Single_Form5.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "report/Report.h"

#include <QString>

namespace grid {
class TableView;
}
namespace report {
class Band;
class Label;
}
namespace ui {
class ToolButton;
}

// The accounting inconsistencies the server recorded when it refused a document
// of the online accounting: a list, and a printed report of it. Created, shown and
// released by the error window for one failure; the list is read at creation and
// not refreshed while the screen is up.
//
// The grid shows the first 250 characters of each description; the report prints
// it whole. The report header (company and period) is computed once, at creation,
// so every printing from one screen carries the same header.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(
        QWidget* parent = nullptr, const QString& name = QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    ui::ToolButton* ToolButton1;
    ui::SpeedButton* B_Imprime;
    grid::TableView* cxGrid1;
    db::Query Q_Inconsistencia;
    db::DataSource DS_Inconsistencia;
    // Prints the rows of Q_Inconsistencia: the report's data set is
    // DS_Inconsistencia's query.
    report::Report Relatorio;
    report::Label* pplbEmpresa = nullptr;
    report::Label* pplbPeriodo = nullptr;

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    // To the default printer; a printer that cannot be reached is an error the
    // user reads, not a wait.
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void RelatorioBeforePrint(report::Report& Sender);

    // The report as a PDF file, for keeping or mailing the list.
    void exportPdf(const QString& path);

private:
    void createQuery();
    void createGrid();
    void createReport();
    void createReportHeader(report::Band& header);
    void createReportDetail(report::Band& detail);
    void createReportFooter(report::Band& footer);
};
