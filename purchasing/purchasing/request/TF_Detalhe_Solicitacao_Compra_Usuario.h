#pragma once

#include "framework/TF_DetailGrid2.h"
#include "purchasing/request/RequestAccountHost.h"
#include "shared/U_TALVO.h"
#include "ui/MessageDlg.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QGridLayout;
class RequestAccountRules;
class RequestAttachments;
class RequestStockPanel;

namespace db {
class Field;
class Query;
}
namespace lang {
class LangComponent;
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
class PageControl;
class Panel;
class SpeedButton;
class TabSheet;
}

// The form in which one purchase request is typed: a single request of the lot
// list (origin "P") or a line of a lot (origin "L"). It edits the caller's query
// row (MainTable) and saves it through the caller's update statements.
//
// Every code box checks its code as the user leaves it; a failing rule shows its
// message, puts the focus back in the box and aborts silently. The accounting
// classification (commitment or ledger account, cost object) follows the rules of
// RequestAccountRules; the stock panel is RequestStockPanel.
//
// Callers: create the form, set vOrigem (and, for lot lines, setModoOperacao),
// then NovoRegistro / AlteraRegistro / ExcluiRegistro with their query, and
// release the form.
class TF_Detalhe_Solicitacao_Compra_Usuario : public TF_DetailGrid2, public RequestAccountHost {
    Q_OBJECT
public:
    explicit TF_Detalhe_Solicitacao_Compra_Usuario(QWidget* parent = nullptr);
    ~TF_Detalhe_Solicitacao_Compra_Usuario() override;

    // --- state the callers and the lot line rules use ---
    tModoOperacao _modoOperacao = tmInsertUpdate;
    QString vOrigem = QStringLiteral("P");
    int plano_contas_unificado = 0;
    int Utiliza_Baixa_Solicit_Compra = 0;
    void setModoOperacao(tModoOperacao pModo) { _modoOperacao = pModo; }

    // Inserts a request into MTable prefilled with material, quantity, cost object
    // and requester, proposes its commitment and shows the form.
    void CriaSolicitacao(db::Query& MTable, double CodigoMaterial, double Quantidade, double CodigoObjetoCusto,
                         double CodigoSolicitante);

    // The account rules for a commitment code: the cost-object controls forced,
    // open or closed; leaves Q_ContaContabil on the account.
    void verifica_conta_contabil(const QVariant& codigo_empenho);
    db::Query& Q_ContaContabil();
    // The boxes in the order the tab key visits them.
    QList<QWidget*> tabOrder() const;

    // --- controls (the line rules focus DBEdit13, DBEdit12, DBEdit3, DBEdit14,
    // DBEdit11 and AdrockDBDateTimeEdit2, and read GroupBox1's visibility) ---
    ui::Panel* Panel1;
    ui::DBRadioGroup* AdrockDBRadioGroup1;
    ui::Label* lblEmpresa;
    ui::DBEdit* DBEdit1;
    ui::SpeedButton* b_Empresa;
    ui::DBText* DBTxtEmpresa;
    ui::Label* lblSolicitacao;
    ui::DBEdit* DBEdit8;
    ui::DBEdit* DBEdit7;
    ui::Label* lblData;
    ui::DBDateEdit* AdrockDBDateTimeEdit1;
    ui::PageControl* PageControl1;
    ui::TabSheet* TabGeral;
    ui::TabSheet* TabAnexos;
    ui::Label* lblAlmoxarifado;
    ui::DBEdit* DBEdit13;
    ui::SpeedButton* B_Almoxarifado;
    ui::DBText* DBTxtAlmoxarifado;
    ui::Label* lblMaterial;
    ui::DBEdit* DBEdit2;
    ui::SpeedButton* SpeedButton6;
    ui::DBText* DBTxtMaterial;
    ui::Label* lblFamilia;
    ui::DBText* DBText2;
    ui::Label* lblGrupo;
    ui::DBText* DBText3;
    ui::Label* lblMarca;
    ui::DBEdit* DBEdit5;
    ui::Label* lblQuantidade;
    ui::DBEdit* DBEdit3;
    ui::DBText* DBTxtQuantidade;
    ui::Label* lblPrevisao;
    ui::DBDateEdit* AdrockDBDateTimeEdit2;
    ui::Label* lblSolicitante;
    ui::DBEdit* DBEdit11;
    ui::SpeedButton* b_usuario;
    ui::DBText* DBTxtSolicitante;
    ui::Label* lblOrdemServico;
    ui::DBEdit* edtOrdemServico;
    ui::SpeedButton* btnOrdemServico;
    ui::Label* txtOrdemServico;
    ui::DBCheckBox* DBCheckBox1;
    ui::Label* lblObservacao;
    ui::DBMemo* DBMemo1;
    ui::Label* lblUsoInterno;
    ui::DBMemo* DBMemo2;
    ui::Label* lblMemoCortado;
    ui::GroupBox* GroupBox1;
    ui::Label* lblEmpenho;
    ui::DBEdit* DBEdit14;
    ui::SpeedButton* SpeedButton5;
    ui::DBText* DBText1;
    ui::Label* lblObjetoCusto;
    ui::DBEdit* DBEdit12;
    ui::SpeedButton* SpeedButton4;
    ui::DBText* DBText4;
    RequestStockPanel* GrupoEstoque;
    ui::SpeedButton* B_SolicitacoesPendentes;
    lang::LangComponent* siLang_F_Detalhe_Solicitacao_Compra_Usuario;
    // The "Anexos" page: Q_Anexos, its grid and its commands.
    RequestAttachments& anexos() const { return *m_anexos; }

    // --- handlers ---
    void FormShow(QObject* Sender) override;
    void FormCreate(QObject* Sender) override;
    void FormClose(QObject* Sender, ui::Form::CloseAction& Action) override;
    void B_NovoClick(QObject* Sender) override;
    void Novo() override;
    void AdrockDBRadioGroup1Click(QObject* Sender);
    void DBEdit1Exit(QObject* Sender);
    void DBEdit13Exit(QObject* Sender);
    void DBEdit2Exit(QObject* Sender);
    void DBEdit11Exit(QObject* Sender);
    void edtOrdemServicoExit(QObject* Sender);
    void DBEdit14Exit(QObject* Sender);
    void DBEdit12Exit(QObject* Sender);
    void b_EmpresaClick(QObject* Sender);
    void B_AlmoxarifadoClick(QObject* Sender);
    void SpeedButton6Click(QObject* Sender);
    void b_usuarioClick(QObject* Sender);
    void btnOrdemServicoClick(QObject* Sender);
    void SpeedButton5Click(QObject* Sender);
    void SpeedButton4Click(QObject* Sender);
    void B_SolicitacoesPendentesClick(QObject* Sender);
    void B_AdicionaAnexoClick(QObject* Sender);
    void B_ExcluiAnexoClick(QObject* Sender);
    void B_VisualizaAnexoClick(QObject* Sender);

    // --- what the account rules and the lot line rules use ---
    Boxes accountBoxes() const override;
    bool unifiedChart() const override { return plano_contas_unificado == 1; }
    db::Field& campo(const QString& name) const override;
    db::Field* campoOpcional(const QString& name) const override;
    bool estaInserindo() const;
    bool estaEditando() const override;  // insert or edit state
    void editRow() override;
    int tipoSelecionado() const override;
    void setCostObjectOpen(bool open) override;
    // Shows a rule's message in the active language (key of the language component).
    void mensagem(const QString& key, ui::MsgDlgType kind, const QStringList& args = {}) override;
    QString texto(const QString& key) const;
    // The rule's failure: focus back in the box, silent abort.
    [[noreturn]] void falha(QWidget* box);
    [[noreturn]] void ruleFailed(QWidget* box) override { falha(box); }
    void focusBox(QWidget* box) override;
    void setLocked(ui::DBEdit* box, bool locked, bool greyed);
    void setBoxBackground(QWidget* box, const char* colour);
    void atualiza_painel_estoque(double codigo_material);
    QVariant lookup(const QString& sql, const QVariantMap& values = {}, int defaultField = 2) override;
    void takeCommitment(const QVariant& code) override;
    void takeCostObject(const QVariant& code) override;
    // A chosen code goes to the column and the box's exit rule runs at once.
    void takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                    void (TF_Detalhe_Solicitacao_Compra_Usuario::*rule)(QObject*));

private:
    // The form is taller under the unified chart, whose classification has one more row.
    static constexpr int kFormHeight = 660;
    static constexpr int kUnifiedFormHeight = 685;

    void buildHeader();
    void buildPages();
    void buildGeneralTab();
    void buildClassification(QGridLayout* grid, int row);
    void buildStockPanel(QGridLayout* grid, int row);
    void buildTranslations();
    void buildAttachments();
    void setTabOrderAsListed();
    void bindData();
    void bindHandlers();
    void bindF3(ui::DBEdit* box, ui::SpeedButton* button);
    void limitMemo(ui::DBMemo* memo, int maximum);
    bool exitRulesOff() const;

    // The showing steps; false when a rule failed and the rest is skipped.
    bool showSteps();
    void unlockControls();
    void showExisting();
    void lockEditedRow();
    void layOutByChartMode();
    void serviceOrderByType();
    void showLotLine();
    void runLotLineRules();
    void applyViewOnly();

    bool verifica_aplicacao_direta();
    void materialRule();
    void materialExists(QVariant& familia, QVariant& grupo);
    void materialPermission();
    void copyMaterialNames(bool checkPurchase);
    void deliveryForecast();
    void empresaRule();
    void almoxarifadoRule();
    void funcionarioRule();
    void ordemServicoRule();
    void ordemServicoCaption();

    std::unique_ptr<RequestAccountRules> m_accounts;
    std::unique_ptr<RequestAttachments> m_anexos;
    struct Prefill {
        double material;
        double quantidade;
        double objetoCusto;
        double solicitante;
    };
    std::optional<Prefill> m_prefill;
};
