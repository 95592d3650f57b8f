#pragma once

#include "framework/TF_EntryGrid5.h"
#include "purchasing/lotlist/RequestFormLauncher.h"

#include <memory>

class TF_SolicitacaoCompraLoteDetalhe;

namespace db {
class Query;
class UpdateSql;
}
namespace grid {
class BandedTableView;
class CustomDrawCellEvent;
}
namespace ui {
class CheckBox;
class ComboBox;
class DateEdit;
class GroupBox;
class Label;
class Panel;
}

// The module's main window: the purchase-request lots and the single requests of
// one company (or all) and period, filtered and coloured by situation. New, open
// and delete work on lots in the lot detail screen (created once with the list,
// editing the list's own row) and on single requests in the request form, reached
// through requestForm.
//
// MainTable's events hold the lot's rules: numbers and defaults of a new lot,
// and on save the description check, the fresh counts and the header written to
// every request of the lot in the save's own transaction.
class TF_SolicitacaoCompraLote : public TF_EntryGrid5 {
    Q_OBJECT
public:
    explicit TF_SolicitacaoCompraLote(QWidget* parent = nullptr);
    ~TF_SolicitacaoCompraLote() override;

    ui::Panel* pnlFiltro;
    ui::Label* lblEmpresa;
    ui::ComboBox* DBComboBoxEmpresa;
    ui::Label* lblPeriodo;
    ui::DateEdit* edtDataInicial;
    ui::Label* lblAte;
    ui::DateEdit* edtDataFinal;
    ui::GroupBox* grpSituacao;
    ui::CheckBox* chkAguardaAprovacao;
    ui::CheckBox* chkAprovadas;
    ui::CheckBox* chkNaoAprovadas;
    ui::CheckBox* chkEmCompras;
    ui::CheckBox* chkCompradas;
    ui::CheckBox* chkIncompletas;
    grid::BandedTableView* cxGridPrincipalDBBandedTableView1;
    lang::LangComponent* siLang_F_SolicitacaoCompraLote;
    // Created with the list (FormCreate), owned by it.
    TF_SolicitacaoCompraLoteDetalhe* F_SolicitacaoCompraLoteDetalhe = nullptr;

    db::Query& Q_Empresa() const { return *m_empresa; }
    db::Query& Q_SolicitacaoRelacionada() const { return *m_relacionada; }
    db::Query& Q_SolicitacaoCompraPadrao() const { return *m_padrao; }
    db::UpdateSql& UPD_SolicitacaoCompraPadrao() const { return *m_updPadrao; }

    // The suite's switch Utiliza_Baixa_Solicit_Compra, read when the screen is shown.
    int utiliza_baixa = 0;
    // The single-request form's open and delete (see RequestFormLauncher.h).
    RequestFormLauncher requestForm;

    // The company chosen in the filter; 0 for all of them.
    double selectedCompany() const;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void B_NovoClick(QObject* Sender) override;
    void B_AlteraClick(QObject* Sender) override;
    void B_ExcluiClick(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    virtual void DBComboBoxEmpresaCloseUp(QObject* Sender);
    virtual void edtDataInicialExit(QObject* Sender);
    virtual void edtDataFinalExit(QObject* Sender);
    virtual void MainTableAfterScroll();
    virtual void MainTableAfterInsert();
    virtual void MainTableBeforePost();
    virtual void cxGridPrincipalDBBandedTableView1CustomDrawCell(grid::CustomDrawCellEvent& event);

private:
    void createDataSets();
    void createFilterPanel();
    void createSituationBoxes();
    void createGrid();
    void createTranslations();
    void bindHandlers();
    void applyLanguage(int language);

    void fillCompanies();
    void selectCompany(double code);
    void setSearchParameters();
    void openList();
    void searchKeepingRow();
    void replaceInvalidDate(ui::DateEdit& edit);

    bool isLotRow() const;
    bool lotStillExists();
    bool isStoredLot() const;
    bool openCurrentRequest();
    void runRequestCommand(RequestCommand command);
    void refreshCounts();
    bool headerChanged() const;
    void propagateHeader();
    QString text(const char* key) const;

    std::unique_ptr<db::Query> m_empresa;
    std::unique_ptr<db::Query> m_relacionada;
    std::unique_ptr<db::Query> m_padrao;
    std::unique_ptr<db::UpdateSql> m_updPadrao;
};
