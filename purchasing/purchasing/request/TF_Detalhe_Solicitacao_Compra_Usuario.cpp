/*
 * Runs the purchase request detail form: it prepares and locks the controls when the form shows,
 * opens the lookups and fills new rows. The current row of MainTable() is the shared state; a
 * lookup puts it into edit mode, writes the code and then runs the exit rule of that box. Showing
 * starts by unlocking everything, then narrows by row state, chart of accounts, request type and
 * lot, and ends with the view-only lock. Account questions go to m_accounts, files to m_anexos and
 * stock figures to GrupoEstoque.
 */
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/attachments/RequestAttachments.h"
#include "purchasing/request/RequestAccountRules.h"
#include "purchasing/request/RequestStatements.h"
#include "purchasing/request/RequestStockPanel.h"
#include "purchasing/pending/TF_SolicitacoesPendentes.h"

#include "db/Field.h"
#include "db/FormatSettings.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/Globals.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/PageControl.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/TabSheet.h"

#include <QRegularExpressionValidator>

namespace {

// Just the grey names have a branch; any other name, "clWindow" included, gives white, so a
// misspelt name shows as an ordinary open box.
QColor colourOf(const char* name)
{
    const QByteArray n(name);
    if (n == "clSilver")
        return QColor(0xC0, 0xC0, 0xC0);
    if (n == "clMenu" || n == "clBtnFace")
        return QColor(0xF0, 0xF0, 0xF0);
    return QColor(Qt::white);
}

} // namespace

// --- helpers the rules share --------------------------------------------------

db::Field& TF_Detalhe_Solicitacao_Compra_Usuario::campo(const QString& name) const
{
    // The table is not tested here, so a caller must know that there is one. Code that may run
    // without a table, or for a column that may be absent, goes through campoOpcional() and tests
    // the pointer.
    return MainTable()->fieldByName(name);
}

db::Field* TF_Detalhe_Solicitacao_Compra_Usuario::campoOpcional(const QString& name) const
{
    return MainTable() ? MainTable()->findField(name) : nullptr;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::estaInserindo() const
{
    return MainTable() && MainTable()->state() == db::DataSetState::Insert;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::estaEditando() const
{
    // Insert counts as editing, which keeps editRow() and takeLookup() from calling edit() on a
    // row that is still being inserted.
    return MainTable() && (MainTable()->state() == db::DataSetState::Insert || MainTable()->state() == db::DataSetState::Edit);
}

RequestAccountHost::Boxes TF_Detalhe_Solicitacao_Compra_Usuario::accountBoxes() const
{
    // The boxes are passed by position, so this order has to follow the declaration of Boxes.
    return Boxes{DBEdit2, DBEdit14, SpeedButton5, lblEmpenho, DBEdit12, SpeedButton4, GroupBox1};
}

void TF_Detalhe_Solicitacao_Compra_Usuario::editRow()
{
    if (!estaEditando())
        MainTable()->edit();
}

// The button is disabled, but the box only becomes read-only, so its code can still be selected
// and copied.
void TF_Detalhe_Solicitacao_Compra_Usuario::setCostObjectOpen(bool open)
{
    SpeedButton4->setEnabled(open);
    DBEdit12->setReadOnly(!open);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::focusBox(QWidget* box)
{
    setActiveControl(box);
}

// The form treats 1 as a stock request and 2 as a direct application. The result is 0 when there
// is no table, no TIPO column or no value yet, and then neither branch applies.
int TF_Detalhe_Solicitacao_Compra_Usuario::tipoSelecionado() const
{
    const db::Field* tipo = campoOpcional(QStringLiteral("TIPO"));
    return tipo && !tipo->isNull() ? int(tipo->asInteger()) : 0;
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::texto(const QString& key) const
{
    return siLang_F_Detalhe_Solicitacao_Compra_Usuario->text(key);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::mensagem(const QString& key, ui::MsgDlgType kind, const QStringList& args)
{
    QString text = texto(key);
    // Placeholders are filled only for exactly two arguments; with any other number the text is
    // shown as it stands. The two-argument arg() replaces both in one pass, so a "%2" inside the
    // first value is not mistaken for a placeholder.
    if (args.size() == 2)
        text = text.arg(args[0], args[1]);
    ui::messageDlg(text, kind, ui::MsgDlgBtn::Ok);
}

// Ends a failed rule. The focus has to move before the abort, which is the last step, and a
// disabled box is passed over because it cannot take the focus.
void TF_Detalhe_Solicitacao_Compra_Usuario::falha(QWidget* box)
{
    if (box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    ui::abort();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::setBoxBackground(QWidget* box, const char* colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colourOf(colour));
    box->setPalette(palette);
    // The colour name is kept as a property beside the palette, because several names share one
    // colour and the name cannot be recovered from it.
    box->setProperty("background", QString::fromLatin1(colour));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::setLocked(ui::DBEdit* box, bool locked, bool greyed)
{
    box->setEnabled(!locked);
    // Without greyed the background is left alone, also when the box is unlocked again.
    if (greyed)
        setBoxBackground(box, locked ? "clMenu" : "clWindow");
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::exitRulesOff() const
{
    return _modoOperacao == tmVisualizacao || !MainTable() || !MainTable()->isActive();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::atualiza_painel_estoque(double codigo_material)
{
    RequestStockPanel::Request request;
    // Without an open table the request keeps its empty values, and the panel is refreshed all the
    // same.
    if (MainTable() && MainTable()->isActive()) {
        request.codigoAlmoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO")).value();
        request.codigoEmpresa = campo(QStringLiteral("CODIGO_EMPRESA")).value();
        request.data = campo(QStringLiteral("DATA")).value();
        request.anoSolicitacao = campo(QStringLiteral("ANO_SOLICITACAO")).value();
        request.numeroSolicitacao = campo(QStringLiteral("NUMERO_SOLICITACAO")).value();
    }
    GrupoEstoque->refresh(codigo_material, request);
    // Must follow the refresh, because hasPendingRequests() reads the text that the refresh has
    // just written.
    B_SolicitacoesPendentes->setVisible(GrupoEstoque->hasPendingRequests());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QVariant& codigo_empenho)
{
    m_accounts->verificaContaContabil(codigo_empenho);
}

db::Query& TF_Detalhe_Solicitacao_Compra_Usuario::Q_ContaContabil()
{
    return m_accounts->contaContabil();
}

// --- showing ------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::FormCreate(QObject* Sender)
{
    TF_DetailGrid2::FormCreate(Sender);
    // Defaults for a form opened on its own. Only the origin "L" leads to the lot line steps in
    // showSteps(), and only tmVisualizacao locks the form for viewing.
    vOrigem = QStringLiteral("P");
    _modoOperacao = tmInsertUpdate;
}

// The base's focus step comes after the form's own steps; a rule that fails on
// the way skips the rest, but a view-only opening is always locked.
void TF_Detalhe_Solicitacao_Compra_Usuario::FormShow(QObject* Sender)
{
    ui::BusyCursor busy;
    // The form's own steps read fields of the current row, so without an open table only the
    // base's part runs.
    if (!MainTable() || !MainTable()->isActive()) {
        TF_DetailGrid2::FormShow(Sender);
        return;
    }
    if (showSteps())
        TF_DetailGrid2::FormShow(Sender);
    // Comes last on purpose: unlockControls() has opened the panels on the way, and a lock set
    // earlier would be undone.
    if (_modoOperacao == tmVisualizacao)
        applyViewOnly();
}

// Returns false when a rule stopped the showing with a SilentAbort; the steps after that rule are
// then skipped. Any other exception passes through to the caller.
bool TF_Detalhe_Solicitacao_Compra_Usuario::showSteps()
{
    PageControl1->setActivePage(TabGeral);
    AdrockDBRadioGroup1->setItems({texto(QStringLiteral("ITEM_Estoque")), texto(QStringLiteral("ITEM_AplicacaoDireta"))});
    AdrockDBRadioGroup1->refresh();
    lblMemoCortado->hide();
    // Both settings are read before the steps that depend on them: the chart mode decides about
    // the account check and the layout below, the other one how the material lookup searches.
    plano_contas_unificado = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Utiliza_Baixa_Solicit_Compra = GetConfiguracao(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();
    // A reused form may still carry the locks of the row shown before, so everything is opened
    // first and the later steps lock only what this row requires.
    unlockControls();
    m_accounts->verificaPermissaoEmpenho();
    const db::Field& material = campo(QStringLiteral("CODIGO_MATERIAL"));
    atualiza_painel_estoque(material.isNull() ? 0.0 : material.asFloat());
    ordemServicoCaption();
    // Before any rule can stop the showing: a form reused for the next line of a
    // lot must never list the previous line's files.
    m_anexos->translate();
    m_anexos->open();
    try {
        showExisting();
        // The request date can be typed only when the setting is something other than 0; a setting
        // that does not convert to a number counts as 0 and locks it.
        AdrockDBDateTimeEdit1->setReadOnly(GetConfiguracao(QStringLiteral("DATA_SOLICITACAO_COMPRA")).toInt() == 0);
        setBoxBackground(AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit1->isReadOnly() ? "clSilver" : "clWindow");
        layOutByChartMode();
        serviceOrderByType();
        if (vOrigem == QLatin1String("L"))
            showLotLine();
    } catch (const db::SilentAbort&) {
        return false;
    }
    return true;
}

void TF_Detalhe_Solicitacao_Compra_Usuario::unlockControls()
{
    HabilitaControles(Panel1, true);
    HabilitaControles(PageControl1, true);
    SpeedButton6->setEnabled(true);
    DBEdit1->setEnabled(true);
    b_Empresa->setEnabled(true);
    setBoxBackground(DBEdit1, "clWindow");
    // Only the save and new commands depend on the mode here; the panels are opened even for
    // viewing and closed again by applyViewOnly().
    const bool mayChange = _modoOperacao != tmVisualizacao;
    B_Grava->setEnabled(mayChange);
    B_Novo->setEnabled(mayChange);
    Grava1->setEnabled(mayChange);
    Novo1->setEnabled(mayChange);
    for (ui::DBEdit* box : {DBEdit2, DBEdit3}) {
        box->setEnabled(true);
        setBoxBackground(box, "clWindow");
    }
    GroupBox1->show();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::showExisting()
{
    // A new row keeps its type open and takes the focus there first. The exit rules of the company
    // and requester boxes run at once, so values already in the row are treated as if they had
    // been typed.
    if (estaInserindo()) {
        FirstTabField = AdrockDBRadioGroup1;
        DBEdit1Exit(DBEdit1);
        DBEdit11Exit(DBEdit11);
        return;
    }
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(campo(QStringLiteral("CODIGO_EMPENHO")).value());
    // The type of an existing request is fixed, so the first focus moves on to the date.
    AdrockDBRadioGroup1->setEnabled(false);
    FirstTabField = AdrockDBDateTimeEdit1;
    if (MainTable()->state() == db::DataSetState::Edit)
        lockEditedRow();
}

// Three separate conditions add up here: a process number locks the material boxes, data
// replication locks the company, and approval closes both panels and saving.
void TF_Detalhe_Solicitacao_Compra_Usuario::lockEditedRow()
{
    DBEdit8->setReadOnly(true);
    DBEdit7->setReadOnly(true);
    const db::Field& processo = campo(QStringLiteral("NUMERO_PROCESSO"));
    // A process number that is null or 0 means there is no process, and the boxes stay open.
    if (!processo.isNull() && processo.asFloat() != 0) {
        setLocked(DBEdit2, true, true);
        setLocked(DBEdit3, true, true);
        SpeedButton6->setEnabled(false);
    }
    if (GetConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1) {
        setLocked(DBEdit1, true, true);
        b_Empresa->setEnabled(false);
    }
    if (campo(QStringLiteral("APROVADO")).asString() == QLatin1String("S")) {
        HabilitaControles(Panel1, false);
        HabilitaControles(PageControl1, false);
        B_Grava->setEnabled(false);
        Grava1->setEnabled(false);
    }
}

// With the unified chart, the cost classification is shown only for type 2. The height is worked
// out from a constant and not from the current height, so showing the form again does not shrink
// it further: with a box 60 high it is always kUnifiedFormHeight - 60.
void TF_Detalhe_Solicitacao_Compra_Usuario::layOutByChartMode()
{
    if (plano_contas_unificado == 1) {
        lblEmpenho->setText(texto(QStringLiteral("CAP_CONTA_CONTABIL")));
        const bool direct = tipoSelecionado() == 2;
        GroupBox1->setVisible(direct);
        // The hidden box gives its height back: the form is that much shorter.
        resize(width(), direct ? kUnifiedFormHeight : kUnifiedFormHeight - GroupBox1->sizeHint().height());
    } else {
        lblEmpenho->setText(texto(QStringLiteral("CAP_EMPENHO")));
        GroupBox1->setVisible(true);
        resize(width(), kFormHeight);
    }
}

void TF_Detalhe_Solicitacao_Compra_Usuario::serviceOrderByType()
{
    const bool stock = tipoSelecionado() == 1;
    edtOrdemServico->setEnabled(!stock);
    btnOrdemServico->setEnabled(!stock);
    setBoxBackground(edtOrdemServico, stock ? "clBtnFace" : "clWindow");
    // The order number is cleared only when the row is already being edited, so merely showing a
    // stock request does not change it.
    if (stock && estaEditando()) {
        campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).clear();
        txtOrdemServico->clear();
    }
}

// A lot supplies its lines' header: only quantity and brand stay open, and the
// material and forecast only for a new line.
void TF_Detalhe_Solicitacao_Compra_Usuario::showLotLine()
{
    DBEdit3->setEnabled(true);
    DBEdit5->setEnabled(true);
    for (QWidget* fixed : std::initializer_list<QWidget*>{DBEdit1, b_Empresa, DBEdit11, b_usuario, DBEdit13, B_Almoxarifado,
                                                          edtOrdemServico, btnOrdemServico, AdrockDBDateTimeEdit1,
                                                          AdrockDBRadioGroup1, DBCheckBox1, DBMemo2})
        fixed->setEnabled(false);
    // Evaluated once for the three controls that a new lot line may still fill in and an existing
    // one may not.
    const bool inserting = estaInserindo();
    DBEdit2->setEnabled(inserting);
    SpeedButton6->setEnabled(inserting);
    AdrockDBDateTimeEdit2->setEnabled(inserting);
    runLotLineRules();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::runLotLineRules()
{
    using Self = TF_Detalhe_Solicitacao_Compra_Usuario;
    // Each row ties a column to the exit rule of its box. The rules run from top to bottom, and
    // one that throws keeps the following ones from running.
    const struct {
        const char* column;
        void (Self::*rule)(QObject*);
        QObject* box;
    } rules[] = {{"CODIGO_FUNCIONARIO", &Self::DBEdit11Exit, DBEdit11},
                 {"CODIGO_MATERIAL", &Self::DBEdit2Exit, DBEdit2},
                 {"CODIGO_ALMOXARIFADO", &Self::DBEdit13Exit, DBEdit13},
                 {"CODIGO_EMPRESA", &Self::DBEdit1Exit, DBEdit1},
                 {"CODIGO_EMPENHO", &Self::DBEdit14Exit, DBEdit14},
                 {"CODIGO_OBJETO_CUSTO_ORCAMENTO", &Self::DBEdit12Exit, DBEdit12}};
    // A column without a value is skipped, so no rule complains about a field the lot has not
    // filled.
    for (const auto& rule : rules)
        if (!campo(QString::fromLatin1(rule.column)).isNull())
            (this->*rule.rule)(rule.box);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::applyViewOnly()
{
    HabilitaControles(Panel1, false);
    HabilitaControles(PageControl1, false);
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    // An insert or edit that is still open is dropped, so that nothing is left to be saved from a
    // form opened for viewing.
    if (estaEditando())
        MainTable()->cancel();
}

// --- other handlers --------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::B_NovoClick(QObject* Sender)
{
    TF_DetailGrid2::B_NovoClick(Sender);
    PageControl1->setActivePage(TabGeral);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::FormClose(QObject* Sender, ui::Form::CloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    // Runs after the base has handled the closing; if that step throws, the pending attachments
    // are not posted.
    m_anexos->postPending();
}

// The list is released when it closes, and also when filling it fails.
void TF_Detalhe_Solicitacao_Compra_Usuario::B_SolicitacoesPendentesClick(QObject* /*Sender*/)
{
    std::unique_ptr<TF_SolicitacoesPendentes, ui::Form::Deleter> pendentes(ui::Form::create<TF_SolicitacoesPendentes>(this));
    // Null codes are passed as 0, since the list takes plain numbers. A request that has no number
    // yet therefore goes in as number 0.
    auto number = [this](const char* column) {
        const db::Field& f = campo(QString::fromLatin1(column));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    pendentes->atualiza_Grid(number("CODIGO_MATERIAL"), number("CODIGO_EMPRESA"), number("CODIGO_ALMOXARIFADO"),
                             campo(QStringLiteral("DATA")).asDateTime(), number("ANO_SOLICITACAO"),
                             number("NUMERO_SOLICITACAO"));
    pendentes->showModal();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_AdicionaAnexoClick(QObject* /*Sender*/)
{
    m_anexos->B_AdicionaAnexoClick();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_ExcluiAnexoClick(QObject* /*Sender*/)
{
    m_anexos->B_ExcluiAnexoClick();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_VisualizaAnexoClick(QObject* /*Sender*/)
{
    m_anexos->B_VisualizaAnexoClick();
}

// Creates a request from values given by other code. They are parked in m_prefill because Novo()
// takes no arguments, and Novo() picks them up from there.
void TF_Detalhe_Solicitacao_Compra_Usuario::CriaSolicitacao(db::Query& MTable, double CodigoMaterial, double Quantidade,
                                                           double CodigoObjetoCusto, double CodigoSolicitante)
{
    runCreate();
    if (!MTable.isActive())
        MTable.open();
    m_prefill = Prefill{CodigoMaterial, Quantidade, CodigoObjetoCusto, CodigoSolicitante};
    try {
        NovoRegistro(MTable);
    } catch (...) {
        // If creating the row fails, the values are dropped, or the next new row would receive
        // them.
        m_prefill.reset();
        throw;
    }
}

// The prefill of CriaSolicitacao goes into the inserted row before the form shows.
void TF_Detalhe_Solicitacao_Compra_Usuario::Novo()
{
    TF_DetailGrid2::Novo();
    if (!m_prefill)
        return;
    // Copied and cleared before the first field is written, so the values serve one row only, even
    // if a write below throws.
    const Prefill prefill = *m_prefill;
    m_prefill.reset();
    campo(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(prefill.material);
    campo(QStringLiteral("QUANTIDADE")).setAsFloat(prefill.quantidade);
    campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(prefill.objetoCusto);
    campo(QStringLiteral("CODIGO_FUNCIONARIO")).setAsFloat(prefill.solicitante);
    // The description columns are filled only if the table has them; the codes above are what the
    // request needs and must exist.
    if (db::Field* desc = campoOpcional(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO")))
        desc->setValue(GetValorCampo(QStringLiteral("talvo_ger.objeto_custo"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO_OBJETO_CUSTO"), {}, prefill.objetoCusto));
    if (db::Field* nome = campoOpcional(QStringLiteral("NOME_FUNCIONARIO")))
        nome->setValue(GetValorCampo(QStringLiteral("talvo_rh.funcionario"), QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_FUNCIONARIO"), {}, prefill.solicitante));
    copyMaterialNames(false);
    // Without a material there is nothing to base an account on. The call comes after the material
    // code and names are in the row.
    if (prefill.material != 0)
        m_accounts->proposeForPrefilled();
}

// --- lookups ------------------------------------------------------------------------

QVariant TF_Detalhe_Solicitacao_Compra_Usuario::lookup(const QString& sql, const QVariantMap& values, int defaultField)
{
    return F_PesquisaGlobal5->Open(sql, values, 1, defaultField, 3, pgWordSearch, QString());
}

// Makes a chosen value behave like a typed one. Choosing company 5, for instance, puts the row
// into edit mode, writes 5 to CODIGO_EMPRESA and calls DBEdit1Exit with DBEdit1. A null value
// counts as no choice and leaves the row untouched, not even in edit mode. The value must be
// written before the rule runs; if the rule throws, nothing here takes it back.
void TF_Detalhe_Solicitacao_Compra_Usuario::takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                                                       void (TF_Detalhe_Solicitacao_Compra_Usuario::*rule)(QObject*))
{
    if (value.isNull())
        return;
    if (!estaEditando())
        MainTable()->edit();
    campo(column).setValue(value);
    (this->*rule)(box);
}

// The code goes into CODIGO_EMPENHO in both chart modes, even when the label beside the box reads
// ledger account.
void TF_Detalhe_Solicitacao_Compra_Usuario::takeCommitment(const QVariant& code)
{
    takeLookup(DBEdit14, QStringLiteral("CODIGO_EMPENHO"), code, &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::takeCostObject(const QVariant& code)
{
    takeLookup(DBEdit12, QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"), code,
               &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_EmpresaClick(QObject* /*Sender*/)
{
    setActiveControl(DBEdit1);
    takeLookup(DBEdit1, QStringLiteral("CODIGO_EMPRESA"), lookup(RequestStatements::lookupEmpresa()),
               &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_AlmoxarifadoClick(QObject* /*Sender*/)
{
    // The list is limited to the company in the row, so the company should be chosen before the
    // warehouse.
    const QVariant code = lookup(RequestStatements::lookupAlmoxarifado(),
                                 {{QStringLiteral("codigo_empresa"), campo(QStringLiteral("CODIGO_EMPRESA")).value()}});
    takeLookup(DBEdit13, QStringLiteral("CODIGO_ALMOXARIFADO"), code, &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton6Click(QObject* /*Sender*/)
{
    setActiveControl(DBEdit2);
    const bool fromStock = Utiliza_Baixa_Solicit_Compra == 1;
    QVariantMap values;
    // The warehouse is bound only when the statement searches the stock, as its text has that
    // parameter in no other case. A request of type 1 also restricts the list through the second
    // argument.
    if (fromStock)
        values.insert(QStringLiteral("codigo_almoxarifado"), campo(QStringLiteral("CODIGO_ALMOXARIFADO")).value());
    const QVariant code = lookup(RequestStatements::lookupMaterial(fromStock, tipoSelecionado() == 1), values);
    takeLookup(DBEdit2, QStringLiteral("CODIGO_MATERIAL"), code, &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_usuarioClick(QObject* /*Sender*/)
{
    setActiveControl(DBEdit11);
    takeLookup(DBEdit11, QStringLiteral("CODIGO_FUNCIONARIO"), lookup(RequestStatements::lookupFuncionario()),
               &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::btnOrdemServicoClick(QObject* /*Sender*/)
{
    setActiveControl(edtOrdemServico);
    // Passes 3 as the default search field, with an empty map because this statement has no
    // parameters.
    takeLookup(edtOrdemServico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"),
               lookup(RequestStatements::lookupOrdemServico(), {}, 3),
               &TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton5Click(QObject* /*Sender*/)
{
    // Which list opens is up to the account rules, so this button, like the cost object button
    // below, only hands the click over.
    m_accounts->commitmentLookup();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton4Click(QObject* /*Sender*/)
{
    m_accounts->costObjectLookup();
}
