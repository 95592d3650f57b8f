#pragma once

#include "framework/TF_DetailGrid5.h"
#include "shared/U_TALVO.h"

#include <QByteArray>
#include <QVariant>
#include <functional>
#include <memory>

class TF_Detalhe_Solicitacao_Compra_Usuario;
class RelatorioFechamento;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}
namespace grid {
class CustomDrawCellEvent;
class TableView;
}
namespace ui {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBMemo;
class DBRadioGroup;
class DBText;
class GroupBox;
class Label;
class SpeedButton;
}

// The lot detail screen: one lot of the list's own query (MainTable of
// TF_SolicitacaoCompraLote, edited in place), its header, its lines, and its
// closing, which prints the closing report and stores it in the lot.
//
// Created once with the list and opened by its commands through the framework's
// operations (NovoRegistro, AlteraRegistro, ExcluiRegistro). The lot's own rules
// run in the list's query events; the rules of a line (defaults and checks) run
// in this screen's line query events, through LotLineRules. Each line is typed in
// the request form, created when the screen shows and released when it closes.
class TF_SolicitacaoCompraLoteDetalhe : public TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TF_SolicitacaoCompraLoteDetalhe(QWidget* parent = nullptr);
    ~TF_SolicitacaoCompraLoteDetalhe() override;

    static constexpr int kFormHeight = 660;
    static constexpr int kUsoInternoMaximo = 250;  // the column's size

    // --- header ---
    ui::Label* lblLote;
    ui::DBText* txtLote;
    ui::Label* lblEmpresa;
    ui::DBText* txtEmpresa;
    ui::Label* lblData;
    ui::DBDateEdit* edtData;
    ui::Label* lblDescricao;
    ui::DBEdit* edtDescricao;
    ui::Label* lblAlmoxarifado;
    ui::DBEdit* dbedtAlmoxarifado;
    ui::SpeedButton* btnPesqAlmoxarifado;
    ui::DBText* lblDescAlmoxarifado;
    ui::Label* lblSolicitante;
    ui::DBEdit* dbedtSolicitante;
    ui::SpeedButton* btnPesquisaSolicitante;
    ui::DBText* cxdblblNome_solicitante;
    ui::Label* lblOrdemServico;
    ui::DBEdit* dbedtOrdemSErvico;
    ui::SpeedButton* btnPesquisaOrdemServico;
    ui::DBCheckBox* dbchkPrioridadeCompra;
    ui::Label* lblUsoInterno;
    ui::DBMemo* dbmmUsoInterno;
    ui::Label* lblUsoInternoCortado;
    ui::DBRadioGroup* rdgTipoSolicitacao;
    ui::GroupBox* grpSituacao;
    ui::DBText* txtSituacaoFechamento;
    ui::Label* lblUsuarioFechamento;
    ui::DBText* txtUsuarioFechamento;
    ui::Label* lblDataFechamento;
    ui::DBText* txtDataFechamento;
    ui::SpeedButton* btnFecharReabrir;

    // --- lines ---
    grid::TableView* cxGridSolicitacaoDBTableView1;
    ui::SpeedButton* btnAdicionarSolicitacao;
    ui::SpeedButton* btnModificaSolicitacao;
    ui::SpeedButton* btnExcluiSolicitacao;
    ui::Label* lblAguardandoAprovacao;
    ui::Label* lblAprovadas;
    ui::Label* lblReprovadas;
    ui::Label* lblEmCompra;
    ui::Label* lblCompradas;
    ui::Label* lblBaixadas;
    lang::LangComponent* siLang_F_SolicitacaoCompraLoteDetalhe;

    // The request form of the current showing (nullptr while the screen is not
    // shown): tests reach it here, or as the modal form a line command shows.
    TF_Detalhe_Solicitacao_Compra_Usuario* F_Detalhe_Solicitacao_Compra_Usuario = nullptr;

    db::Query& Q_SolicitacaoCompra() const { return *m_linhas; }
    db::UpdateSql& UPD_SolicitacaoCompra() const { return *m_updLinhas; }
    db::Query& Q_Relatorio() const { return *m_relatorio; }
    RelatorioFechamento& RelatorioFechamentoReport() const { return *m_report; }

    // The suite's write-off switch (1 = requests are written off), as the list
    // read it; kept until the next call.
    void setUtilizaBaixa(int value) { v_utiliza_baixa = value; }
    int utilizaBaixa() const { return v_utiliza_baixa; }
    void setModoOperacao(tModoOperacao pModo) { _modoOperacao = pModo; }
    tModoOperacao modoOperacao() const { return _modoOperacao; }

    void Material_Bloqueado(const QVariant& codigo_material, bool& vResultado);
    // 'A' (open) when neither the closing user nor the closing date is filled, 'F' otherwise.
    QChar SituacaoFechamento() const;
    void AtualizaControles();

    // Where the closing report's file is written: by default a folder of the
    // user's own under the system's temporary folder (see ClosingReportFile).
    void setReportFolder(const QString& folder) { m_reportFolder = folder; }

    // --- handlers ---
    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormClose(QObject* Sender, ui::Form::CloseAction& Action) override;
    virtual void btnFecharReabrirClick(QObject* Sender);
    virtual void btnAdicionarSolicitacaoClick(QObject* Sender);
    virtual void btnModificaSolicitacaoClick(QObject* Sender);
    virtual void btnExcluiSolicitacaoClick(QObject* Sender);
    virtual void cxGridSolicitacaoDBTableView1CellDblClick();
    virtual void btnPesqAlmoxarifadoClick(QObject* Sender);
    virtual void btnPesquisaOrdemServicoClick(QObject* Sender);
    virtual void btnPesquisaSolicitanteClick(QObject* Sender);
    virtual void dbedtAlmoxarifadoExit(QObject* Sender);
    virtual void dbedtOrdemSErvicoExit(QObject* Sender);
    virtual void dbedtSolicitanteExit(QObject* Sender);
    virtual void Q_SolicitacaoCompraAfterOpen();
    virtual void cxGridSolicitacaoDBTableView1CustomDrawCell(grid::CustomDrawCellEvent& event);

private:
    void createDataSets();
    void createHeader();
    void createSituation(QWidget* parent);
    void limitUsoInterno();
    void createLines();
    void createLegend(QWidget* parent);
    void createTranslations();
    void bindData();
    void bindHandlers();
    void bindExitHandlers(bool on);
    void bindModeButtons(bool on);
    void applyLanguage(int language);
    QString text(const char* key) const;

    // --- state ---
    void showRequesterName();
    bool lotInserting() const;
    bool lotEditing() const;
    void enableHeader(bool on);
    void applyViewOnly();
    void enableSaving();
    double lotId() const;
    double lotCompany() const;

    // --- lines ---
    void saveLotFirst();
    void reopenLines();
    void readLinesIfClosed();
    void reopenLinesAt(const QVariant& key);
    TF_Detalhe_Solicitacao_Compra_Usuario& requestForm();
    void releaseRequestForm();
    void modifyLine(tModoOperacao mode);
    void thenReopenLines(const std::function<void()>& command, const QVariant& key);

    // --- code boxes and lookups ---
    QVariant lookup(const QString& sql, bool byCompany);
    void takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                    void (TF_SolicitacaoCompraLoteDetalhe::*rule)(QObject*));
    [[noreturn]] void refuse(const char* key, QWidget* box);
    void bindF3(ui::DBEdit* box, ui::SpeedButton* button);

    // --- closing ---
    bool linesAllAwaitApproval();
    void closeLot();
    void reopenLot();
    void saveClosing(const QVariant& user, const QVariant& date, const QString& situation,
                     const std::function<void()>& alongside);
    void setClosing(const QVariant& user, const QVariant& date, const QString& situation);
    QByteArray printClosingReport();
    [[noreturn]] void refuseEmptyReport();
    void storeClosingReport(const QByteArray& report);
    void clearStoredReport();

    tModoOperacao _modoOperacao = tmInsertUpdate;
    int v_utiliza_baixa = 0;
    int m_planoContasUnificado = 0;
    QString m_reportFolder;
    std::unique_ptr<db::Query> m_linhas;
    // Undone by the destructor: the memo still says its text changed while the
    // form's base destroys it, after this form's own members are gone.
    QMetaObject::Connection m_usoInternoLimit;
    std::unique_ptr<db::UpdateSql> m_updLinhas;
    std::unique_ptr<db::DataSource> m_dsLinhas;
    std::unique_ptr<db::Query> m_relatorio;
    std::unique_ptr<RelatorioFechamento> m_report;
};
