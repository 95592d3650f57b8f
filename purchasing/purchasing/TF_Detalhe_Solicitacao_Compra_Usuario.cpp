/*
 * Runs the detail form of one purchase request: it builds the boxes, binds them to the columns of
 * the main table and checks codes as the user leaves their boxes. Typing, lookups and lot lines
 * end in the same rule methods, which read the row through campo, query the database, copy names
 * back and stop with falha when a code is refused. Showing the form first opens the controls, then
 * locks some by row state, request type, settings and origin. Account rules live in m_accounts and
 * files in m_anexos. CriaSolicitacao leaves its values in m_prefill for Novo to consume.
 */
#include "purchasing/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/CodeRow.h"

#include "purchasing/AttachmentTexts.h"
#include "purchasing/RequestAccountRules.h"
#include "purchasing/RequestAttachments.h"
#include "purchasing/RequestStatements.h"
#include "purchasing/RequestStockPanel.h"
#include "purchasing/RequestTexts.h"
#include "purchasing/TF_SolicitacoesPendentes.h"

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

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Height without the unified chart of accounts; layOutByChartMode picks between this and
// kUnifiedFormHeight at each showing and whenever the type is clicked.
constexpr int kFormHeight = 660;
constexpr int kUnifiedFormHeight = 685;
// Both memo limits count QString units, which is what limitMemo compares; they have to stay within
// what the OBSERVACAO and USO_INTERNO columns can store.
constexpr int kObservacaoMax = 1024;
constexpr int kUsoInternoMax = 250;

// Codes are whole numbers of at most nine digits: letters, signs, line breaks and
// numbers the columns cannot hold never reach the field (nor the database).
QValidator* codeValidator(QObject* parent)
{
    // The largest code is 999999999, which still fits a 32-bit signed integer. Zero digits also
    // match, so a box can be emptied; the parent box owns the validator.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), parent);
}

// Accepts up to eleven digits, then optionally the separator and up to four decimals. With a comma
// as separator "12,5" and "12," pass, while "1,23456" and "-3" cannot be typed.
QValidator* quantityValidator(QObject* parent)
{
    // The separator is escaped because a plain dot in a pattern would match any character. It is
    // read once, when the validator is built, so a later change of the global settings does not
    // reach an existing box.
    const QString separator = QRegularExpression::escape(QString(db::FormatSettings::global().decimalSeparator));
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,11}(%1\\d{0,4})?").arg(separator)), parent);
}

// Translates the few colour names used by setBoxBackground. A name without a case of its own,
// clWindow included, comes out white, so a new grey needs a case here.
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

// The order of the steps matters: the attachments need the tab made by buildPages and the texts
// made by buildTranslations, and binding, handlers and tab order need the boxes to exist.
TF_Detalhe_Solicitacao_Compra_Usuario::TF_Detalhe_Solicitacao_Compra_Usuario(QWidget* parent)
    : TF_DetailGrid2(parent, QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"))
{
    setCaption(QStringLiteral("Detalhe Solicitação de Compra"));
    // The account rules receive the form before a single box has been built, so their constructor
    // may keep the reference but must not reach for the boxes yet.
    m_accounts = std::make_unique<RequestAccountRules>(*this);
    buildHeader();
    buildPages();
    buildTranslations();
    buildAttachments();
    siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(lang::LangDispatcher::main());
    bindData();
    bindHandlers();
    setTabOrderAsListed();
    resize(800, kFormHeight);
}

// Defaulted here and not in the class, because deleting the objects held by the unique pointers
// needs their complete types, which the includes above supply.
TF_Detalhe_Solicitacao_Compra_Usuario::~TF_Detalhe_Solicitacao_Compra_Usuario() = default;

// --- layout -----------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::buildHeader()
{
    Panel1 = new ui::Panel(clientArea(), QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 2, 6, 2);
    AdrockDBRadioGroup1 = new ui::DBRadioGroup(Panel1, QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Tipo Solicitação"));
    AdrockDBRadioGroup1->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    // These values are what TIPO stores: 1 for stock, 2 for direct application. They pair with the
    // items by position, so showSteps must set the translated items in the same order.
    AdrockDBRadioGroup1->setValues({QStringLiteral("1"), QStringLiteral("2")});
    AdrockDBRadioGroup1->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(AdrockDBRadioGroup1, 0, 0, 2, 1);
    lblEmpresa = new ui::Label(Panel1, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
    DBEdit1 = new ui::DBEdit(Panel1, QStringLiteral("DBEdit1"));
    b_Empresa = CodeRow::lookupButton(Panel1, QStringLiteral("b_Empresa"));
    DBTxtEmpresa = new ui::DBText(Panel1, QStringLiteral("DBTxtEmpresa"));
    grid->addWidget(lblEmpresa, 0, 1);
    grid->addWidget(CodeRow::build(DBEdit1->parentWidget(), DBEdit1, b_Empresa, DBTxtEmpresa), 0, 2, 1, 3);
    lblSolicitacao = new ui::Label(Panel1, QStringLiteral("lblSolicitacao"), QStringLiteral("Solicitação"));
    DBEdit8 = new ui::DBEdit(Panel1, QStringLiteral("DBEdit8"));
    DBEdit7 = new ui::DBEdit(Panel1, QStringLiteral("DBEdit7"));
    DBEdit8->setFixedWidth(50);
    DBEdit7->setFixedWidth(90);
    auto* number = new QHBoxLayout;
    number->addWidget(DBEdit8);
    number->addWidget(DBEdit7);
    lblData = new ui::Label(Panel1, QStringLiteral("lblData"), QStringLiteral("Data"));
    AdrockDBDateTimeEdit1 = new ui::DBDateEdit(Panel1, QStringLiteral("AdrockDBDateTimeEdit1"));
    AdrockDBDateTimeEdit1->setFixedWidth(100);
    number->addSpacing(16);
    number->addWidget(lblData);
    number->addWidget(AdrockDBDateTimeEdit1);
    number->addStretch(1);
    grid->addWidget(lblSolicitacao, 1, 1);
    grid->addLayout(number, 1, 2, 1, 3);
    // Column 4 takes the spare width, so the labels and the fixed-width number and date boxes stay
    // together at the left when the form is widened.
    grid->setColumnStretch(4, 1);
    clientLayout()->addWidget(Panel1);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::buildPages()
{
    PageControl1 = new ui::PageControl(clientArea(), QStringLiteral("PageControl1"));
    TabGeral = PageControl1->addSheet(QStringLiteral("TabGeral"), QStringLiteral("Geral"));
    TabAnexos = PageControl1->addSheet(QStringLiteral("TabAnexos"), QStringLiteral("Anexos"));
    buildGeneralTab();
    // Stretch 1 gives the pages the height left over by the header panel, which was added before
    // them without stretch.
    clientLayout()->addWidget(PageControl1, 1);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::buildGeneralTab()
{
    auto* grid = new QGridLayout(TabGeral);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // Builds one labelled row. The label is passed as a reference to the member pointer because
    // the lambda creates it; the content widget must already exist and goes into the second grid
    // column.
    auto addRow = [&](int row, ui::Label*& label, const QString& name, const QString& caption, QWidget* content) {
        label = new ui::Label(TabGeral, name, caption);
        grid->addWidget(label, row, 0);
        grid->addWidget(content, row, 1);
    };
    DBEdit13 = new ui::DBEdit(TabGeral, QStringLiteral("DBEdit13"));
    B_Almoxarifado = CodeRow::lookupButton(TabGeral, QStringLiteral("B_Almoxarifado"));
    DBTxtAlmoxarifado = new ui::DBText(TabGeral, QStringLiteral("DBTxtAlmoxarifado"));
    addRow(0, lblAlmoxarifado, QStringLiteral("lblAlmoxarifado"), QStringLiteral("Almoxarifado"),
           CodeRow::build(DBEdit13->parentWidget(), DBEdit13, B_Almoxarifado, DBTxtAlmoxarifado));
    DBEdit2 = new ui::DBEdit(TabGeral, QStringLiteral("DBEdit2"));
    SpeedButton6 = CodeRow::lookupButton(TabGeral, QStringLiteral("SpeedButton6"));
    DBTxtMaterial = new ui::DBText(TabGeral, QStringLiteral("DBTxtMaterial"));
    addRow(1, lblMaterial, QStringLiteral("lblMaterial"), QStringLiteral("Material"),
           CodeRow::build(DBEdit2->parentWidget(), DBEdit2, SpeedButton6, DBTxtMaterial));
    auto* familyGroup = new QWidget(TabGeral);
    auto* fg = new QHBoxLayout(familyGroup);
    fg->setContentsMargins(0, 0, 0, 0);
    lblFamilia = new ui::Label(familyGroup, QStringLiteral("lblFamilia"), QStringLiteral("Família"));
    DBText2 = new ui::DBText(familyGroup, QStringLiteral("DBText2"));
    lblGrupo = new ui::Label(familyGroup, QStringLiteral("lblGrupo"), QStringLiteral("Grupo"));
    DBText3 = new ui::DBText(familyGroup, QStringLiteral("DBText3"));
    fg->addWidget(lblFamilia);
    fg->addWidget(DBText2, 1);
    fg->addWidget(lblGrupo);
    fg->addWidget(DBText3, 1);
    // This row has no caption in the first column, so it goes into the grid directly instead of
    // through addRow; row 2 is left free for it between the material and the brand.
    grid->addWidget(familyGroup, 2, 1);
    // The priority shares the brand's row: the form keeps its given height with
    // every box of the tab in view.
    auto* brand = new QWidget(TabGeral);
    auto* b = new QHBoxLayout(brand);
    b->setContentsMargins(0, 0, 0, 0);
    DBEdit5 = new ui::DBEdit(brand, QStringLiteral("DBEdit5"));
    DBCheckBox1 = new ui::DBCheckBox(brand, QStringLiteral("DBCheckBox1"), QStringLiteral("Prioridade Compra?"));
    // PRIORIDADE holds 1 or 0, not a boolean; these are the texts the check box exchanges with the
    // column.
    DBCheckBox1->setValueChecked(QStringLiteral("1"));
    DBCheckBox1->setValueUnchecked(QStringLiteral("0"));
    b->addWidget(DBEdit5, 1);
    b->addSpacing(12);
    b->addWidget(DBCheckBox1);
    addRow(3, lblMarca, QStringLiteral("lblMarca"), QStringLiteral("Marca"), brand);
    auto* quantity = new QWidget(TabGeral);
    auto* q = new QHBoxLayout(quantity);
    q->setContentsMargins(0, 0, 0, 0);
    DBEdit3 = new ui::DBEdit(quantity, QStringLiteral("DBEdit3"));
    DBEdit3->setFixedWidth(90);
    DBTxtQuantidade = new ui::DBText(quantity, QStringLiteral("DBTxtQuantidade"));
    lblPrevisao = new ui::Label(quantity, QStringLiteral("lblPrevisao"), QStringLiteral("Prev. Entrega"));
    AdrockDBDateTimeEdit2 = new ui::DBDateEdit(quantity, QStringLiteral("AdrockDBDateTimeEdit2"));
    AdrockDBDateTimeEdit2->setFixedWidth(100);
    q->addWidget(DBEdit3);
    q->addWidget(DBTxtQuantidade, 1);
    q->addWidget(lblPrevisao);
    q->addWidget(AdrockDBDateTimeEdit2);
    addRow(4, lblQuantidade, QStringLiteral("lblQuantidade"), QStringLiteral("Qtde"), quantity);
    DBEdit11 = new ui::DBEdit(TabGeral, QStringLiteral("DBEdit11"));
    b_usuario = CodeRow::lookupButton(TabGeral, QStringLiteral("b_usuario"));
    DBTxtSolicitante = new ui::DBText(TabGeral, QStringLiteral("DBTxtSolicitante"));
    addRow(5, lblSolicitante, QStringLiteral("lblSolicitante"), QStringLiteral("Solicitante"),
           CodeRow::build(DBEdit11->parentWidget(), DBEdit11, b_usuario, DBTxtSolicitante));
    edtOrdemServico = new ui::DBEdit(TabGeral, QStringLiteral("edtOrdemServico"));
    btnOrdemServico = CodeRow::lookupButton(TabGeral, QStringLiteral("btnOrdemServico"));
    // A plain label, not bound to a column: its text comes from ordemServicoCaption when the form
    // shows and from ordemServicoRule after a number is typed or looked up.
    txtOrdemServico = new ui::Label(TabGeral, QStringLiteral("txtOrdemServico"));
    addRow(6, lblOrdemServico, QStringLiteral("lblOrdemServico"), QStringLiteral("Ordem Serviço"),
           CodeRow::build(edtOrdemServico->parentWidget(), edtOrdemServico, btnOrdemServico, txtOrdemServico));
    DBMemo1 = new ui::DBMemo(TabGeral, QStringLiteral("DBMemo1"));
    DBMemo1->setFixedHeight(46);
    addRow(7, lblObservacao, QStringLiteral("lblObservacao"), QStringLiteral("Observação"), DBMemo1);
    DBMemo2 = new ui::DBMemo(TabGeral, QStringLiteral("DBMemo2"));
    DBMemo2->setFixedHeight(34);
    addRow(8, lblUsoInterno, QStringLiteral("lblUsoInterno"), QStringLiteral("Uso Interno"), DBMemo2);
    // One warning line serves both memos. It stays hidden until limitMemo cuts a text, and the
    // next showing hides it again.
    lblMemoCortado = new ui::Label(TabGeral, QStringLiteral("lblMemoCortado"));
    lblMemoCortado->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblMemoCortado->hide();
    grid->addWidget(lblMemoCortado, 9, 1);
    buildClassification(grid, 10);
    buildStockPanel(grid, 11);
    grid->setColumnStretch(1, 1);
    // The empty row 12 absorbs the spare height, so the rows above keep their natural size. A row
    // added below the stock panel has to move this number too.
    grid->setRowStretch(12, 1);
}

// Fills GroupBox1, which is shown or hidden as a whole by layOutByChartMode. The group spans both
// grid columns because its captions are inside it.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildClassification(QGridLayout* grid, int row)
{
    GroupBox1 = new ui::GroupBox(TabGeral, QStringLiteral("GroupBox1"), QStringLiteral("Classificação Consumo"));
    auto* inner = new QGridLayout(GroupBox1);
    inner->setContentsMargins(8, 4, 8, 4);
    // The caption set here is only a start: layOutByChartMode replaces it with the
    // accounting-account or the commitment text, according to plano_contas_unificado.
    lblEmpenho = new ui::Label(GroupBox1, QStringLiteral("lblEmpenho"), QStringLiteral("Empenho"));
    DBEdit14 = new ui::DBEdit(GroupBox1, QStringLiteral("DBEdit14"));
    SpeedButton5 = CodeRow::lookupButton(GroupBox1, QStringLiteral("SpeedButton5"));
    DBText1 = new ui::DBText(GroupBox1, QStringLiteral("DBText1"));
    inner->addWidget(lblEmpenho, 0, 0);
    inner->addWidget(CodeRow::build(DBEdit14->parentWidget(), DBEdit14, SpeedButton5, DBText1), 0, 1);
    lblObjetoCusto = new ui::Label(GroupBox1, QStringLiteral("lblObjetoCusto"), QStringLiteral("Objeto Custo"));
    DBEdit12 = new ui::DBEdit(GroupBox1, QStringLiteral("DBEdit12"));
    SpeedButton4 = CodeRow::lookupButton(GroupBox1, QStringLiteral("SpeedButton4"));
    DBText4 = new ui::DBText(GroupBox1, QStringLiteral("DBText4"));
    inner->addWidget(lblObjetoCusto, 1, 0);
    inner->addWidget(CodeRow::build(DBEdit12->parentWidget(), DBEdit12, SpeedButton4, DBText4), 1, 1);
    inner->setColumnStretch(1, 1);
    grid->addWidget(GroupBox1, row, 0, 1, 2);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::buildStockPanel(QGridLayout* grid, int row)
{
    GrupoEstoque = new RequestStockPanel(TabGeral);
    // The panel only shows figures, so it is disabled once here. In Qt a disabled parent disables
    // its children, which is why the button below cannot stay inside it.
    GrupoEstoque->setEnabled(false);
    B_SolicitacoesPendentes = CodeRow::lookupButton(GrupoEstoque, QStringLiteral("B_SolicitacoesPendentes"));
    // The panel is disabled as a whole; the button beside its figure is the one
    // live control in it.
    B_SolicitacoesPendentes->setParent(TabGeral);
    // An explicit hide survives the showing of the tab; without it the reparented button would
    // appear along with its new parent. atualiza_painel_estoque shows it once there are pending
    // requests.
    B_SolicitacoesPendentes->hide();
    grid->addWidget(GrupoEstoque, row, 0, 1, 2);
    grid->addWidget(B_SolicitacoesPendentes, row, 2, Qt::AlignTop);
}

// The boxes are laid out to fit the form, not in the order users type them; the
// tab key follows the order of the request as it is filled in.
void TF_Detalhe_Solicitacao_Compra_Usuario::setTabOrderAsListed()
{
    // The pairs are chained from front to back, as Qt requires: each call starts from the box the
    // call before has just placed. Sixteen boxes make fifteen calls.
    const QList<QWidget*> order = tabOrder();
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The priority box shows how this differs from the layout: it sits beside the brand but is reached
// only after the service order. A new input box must be added here to take part in the sequence.
QList<QWidget*> TF_Detalhe_Solicitacao_Compra_Usuario::tabOrder() const
{
    return {DBEdit1,  DBEdit8,         DBEdit7,   AdrockDBDateTimeEdit1, DBEdit13, DBEdit2,
            DBEdit5,  DBEdit3,         AdrockDBDateTimeEdit2, DBEdit11, edtOrdemServico, DBCheckBox1,
            DBMemo1,  DBMemo2,         DBEdit14,  DBEdit12};
}

// Collects captions, messages and attachment texts in one component. It must run before
// buildAttachments, which passes the component on, and before texto is called, since texto reads
// from it.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildTranslations()
{
    siLang_F_Detalhe_Solicitacao_Compra_Usuario =
        new lang::LangComponent(this, QStringLiteral("siLang_F_Detalhe_Solicitacao_Compra_Usuario"));
    RequestTexts::addCaptions(*siLang_F_Detalhe_Solicitacao_Compra_Usuario);
    RequestTexts::addMessages(*siLang_F_Detalhe_Solicitacao_Compra_Usuario);
    AttachmentTexts::add(*siLang_F_Detalhe_Solicitacao_Compra_Usuario);
}

// The attachments reach the request through the form: its row, its state and
// its save (which runs the focused box's rule first, and may abort).
void TF_Detalhe_Solicitacao_Compra_Usuario::buildAttachments()
{
    // The hooks capture this form. That holds because the form owns m_anexos, so the attachments
    // do not outlive the object the hooks point to.
    RequestAttachments::Hooks hooks;
    // The base's save leaves the row in browse state; the request stays open for typing.
    hooks.saveRequest = [this] {
        // If the save aborts, the exception leaves the hook here and Altera is not reached, so the
        // attachment step that asked for the save stops as well.
        Grava();
        // The state is tested because a save may leave the row in another state; only a row back
        // in browse state is reopened for editing.
        if (MainTable()->state() == db::DataSetState::Browse)
            Altera();
    };
    hooks.requestEditing = [this] { return estaEditando(); };
    // campo needs a main table, so the attachments may ask for a value only while the form has
    // one, with the column present in its query.
    hooks.requestValue = [this](const QString& column) { return campo(column).value(); };
    m_anexos = std::make_unique<RequestAttachments>(TabAnexos, PopupMenu2, *siLang_F_Detalhe_Solicitacao_Compra_Usuario,
                                                    std::move(hooks));
}

// Ties the boxes and name texts to one data source, so a rule that writes a field updates its box
// without touching the widget. Name columns such as RAZAO_SOCIAL are filled by the rules, not
// typed.
void TF_Detalhe_Solicitacao_Compra_Usuario::bindData()
{
    db::DataSource* ds = &DS_MainTable();
    AdrockDBRadioGroup1->bind(ds, QStringLiteral("TIPO"));
    DBEdit1->bind(ds, QStringLiteral("CODIGO_EMPRESA"));
    DBTxtEmpresa->bind(ds, QStringLiteral("RAZAO_SOCIAL"));
    DBEdit8->bind(ds, QStringLiteral("ANO_SOLICITACAO"));
    DBEdit7->bind(ds, QStringLiteral("NUMERO_SOLICITACAO"));
    AdrockDBDateTimeEdit1->bind(ds, QStringLiteral("DATA"));
    DBEdit13->bind(ds, QStringLiteral("CODIGO_ALMOXARIFADO"));
    DBTxtAlmoxarifado->bind(ds, QStringLiteral("NOME_ALMOXARIFADO"));
    DBEdit2->bind(ds, QStringLiteral("CODIGO_MATERIAL"));
    DBTxtMaterial->bind(ds, QStringLiteral("MATERIAL"));
    DBText2->bind(ds, QStringLiteral("FAMILIA"));
    DBText3->bind(ds, QStringLiteral("GRUPO"));
    DBEdit5->bind(ds, QStringLiteral("MARCA"));
    DBEdit3->bind(ds, QStringLiteral("QUANTIDADE"));
    DBTxtQuantidade->bind(ds, QStringLiteral("UNIDADE_MEDIDA"));
    AdrockDBDateTimeEdit2->bind(ds, QStringLiteral("PREVISAO_ENTREGA"));
    DBEdit11->bind(ds, QStringLiteral("CODIGO_FUNCIONARIO"));
    DBTxtSolicitante->bind(ds, QStringLiteral("NOME_FUNCIONARIO"));
    edtOrdemServico->bind(ds, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    DBCheckBox1->bind(ds, QStringLiteral("PRIORIDADE"));
    DBMemo1->bind(ds, QStringLiteral("OBSERVACAO"));
    DBMemo2->bind(ds, QStringLiteral("USO_INTERNO"));
    DBEdit14->bind(ds, QStringLiteral("CODIGO_EMPENHO"));
    DBText1->bind(ds, QStringLiteral("DESCRICAO_EMPENHO"));
    DBEdit12->bind(ds, QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO"));
    DBText4->bind(ds, QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO"));
    // Only boxes that hold whole-number codes are listed, the year and number of the request among
    // them. The brand is free text and the quantity has its own validator below.
    for (ui::DBEdit* code : {DBEdit1, DBEdit8, DBEdit7, DBEdit13, DBEdit2, DBEdit11, edtOrdemServico, DBEdit14, DBEdit12})
        code->setValidator(codeValidator(code));
    DBEdit3->setValidator(quantityValidator(DBEdit3));
}

// Makes F3 in a code box press the lookup button beside it, so keyboard and mouse run the same
// click handler.
void TF_Detalhe_Solicitacao_Compra_Usuario::bindF3(ui::DBEdit* box, ui::SpeedButton* button)
{
    box->onKeyDown = [button](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3)
            return;
        // The key is cleared before the button is tested: F3 is used up even when the lookup is
        // locked, and a disabled button keeps its list closed for the keyboard too.
        key = 0;
        if (button->isEnabled())
            button->performClick();
    };
}

// Memos keep what their columns hold; a longer paste is cut and says so, in the
// language active when it happens.
void TF_Detalhe_Solicitacao_Compra_Usuario::limitMemo(ui::DBMemo* memo, int maximum)
{
    // Setting the text inside the handler fires textChanged again; that second pass finds the
    // length equal to the maximum and returns, which ends the recursion. A paste that brings
    // DBMemo1 to 1030 characters leaves the first 1024.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo, maximum] {
        if (memo->toPlainText().size() <= maximum)
            return;
        memo->setPlainText(memo->toPlainText().left(maximum));
        // setPlainText puts the cursor back at the start, so it is moved to the end, where the cut
        // was made.
        memo->moveCursor(QTextCursor::End);
        lblMemoCortado->setText(texto(QStringLiteral("MSG_TEXTO_CORTADO")).arg(maximum));
        lblMemoCortado->show();
    });
}

void TF_Detalhe_Solicitacao_Compra_Usuario::bindHandlers()
{
    using Self = TF_Detalhe_Solicitacao_Compra_Usuario;
    // Wraps a member handler as a callable that keeps this form and passes the sender on, so the
    // assignments below need no lambda each.
    auto on = [this](void (Self::*handler)(QObject*)) { return [this, handler](QObject* s) { (this->*handler)(s); }; };
    AdrockDBRadioGroup1->onClick = on(&Self::AdrockDBRadioGroup1Click);
    DBEdit1->onExit = on(&Self::DBEdit1Exit);
    DBEdit13->onExit = on(&Self::DBEdit13Exit);
    DBEdit2->onExit = on(&Self::DBEdit2Exit);
    DBEdit11->onExit = on(&Self::DBEdit11Exit);
    edtOrdemServico->onExit = on(&Self::edtOrdemServicoExit);
    DBEdit14->onExit = on(&Self::DBEdit14Exit);
    DBEdit12->onExit = on(&Self::DBEdit12Exit);
    // An empty quantity passes here, so the user can leave the box without a value. Zero is
    // refused: 0 gives the message and puts the focus back, 0.5 is accepted.
    DBEdit3->onExit = [this](QObject*) {
        if (exitRulesOff() || !MainTable())
            return;
        db::Field& quantidade = campo(QStringLiteral("QUANTIDADE"));
        if (!quantidade.isNull() && quantidade.asFloat() <= 0) {
            mensagem(QStringLiteral("MSG_QUANTIDADE"), ui::MsgDlgType::Warning);
            falha(DBEdit3);
        }
    };
    b_Empresa->onClick = on(&Self::b_EmpresaClick);
    B_Almoxarifado->onClick = on(&Self::B_AlmoxarifadoClick);
    SpeedButton6->onClick = on(&Self::SpeedButton6Click);
    b_usuario->onClick = on(&Self::b_usuarioClick);
    btnOrdemServico->onClick = on(&Self::btnOrdemServicoClick);
    SpeedButton5->onClick = on(&Self::SpeedButton5Click);
    SpeedButton4->onClick = on(&Self::SpeedButton4Click);
    B_SolicitacoesPendentes->onClick = on(&Self::B_SolicitacoesPendentesClick);
    // Each box is paired with the button whose handler looks up that same code; the buttons must
    // exist by now, since bindF3 stores the pointer.
    bindF3(DBEdit1, b_Empresa);
    bindF3(DBEdit13, B_Almoxarifado);
    bindF3(DBEdit2, SpeedButton6);
    bindF3(DBEdit11, b_usuario);
    bindF3(edtOrdemServico, btnOrdemServico);
    bindF3(DBEdit14, SpeedButton5);
    bindF3(DBEdit12, SpeedButton4);
    limitMemo(DBMemo1, kObservacaoMax);
    limitMemo(DBMemo2, kUsoInternoMax);
}

// --- helpers the rules share --------------------------------------------------

db::Field& TF_Detalhe_Solicitacao_Compra_Usuario::campo(const QString& name) const
{
    // Use this for columns the form cannot work without. It goes straight to the main table, so a
    // caller must know that there is one.
    return MainTable()->fieldByName(name);
}

db::Field* TF_Detalhe_Solicitacao_Compra_Usuario::campoOpcional(const QString& name) const
{
    // Use this for columns that some queries may not carry, such as joined names. Null means
    // either no table or no such column, and callers must test for it.
    return MainTable() ? MainTable()->findField(name) : nullptr;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::estaInserindo() const
{
    return MainTable() && MainTable()->state() == db::DataSetState::Insert;
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::estaEditando() const
{
    // A row being inserted counts as being edited too; use estaInserindo where the two differ.
    // Without a table the answer is false.
    return MainTable() && (MainTable()->state() == db::DataSetState::Insert || MainTable()->state() == db::DataSetState::Edit);
}

int TF_Detalhe_Solicitacao_Compra_Usuario::tipoSelecionado() const
{
    const db::Field* tipo = campoOpcional(QStringLiteral("TIPO"));
    // Returns 1 for stock and 2 for direct application. A missing table, a missing column or a
    // null gives 0, which matches neither, so tests for 1 and for 2 are not opposites.
    return tipo && !tipo->isNull() ? int(tipo->asInteger()) : 0;
}

QString TF_Detalhe_Solicitacao_Compra_Usuario::texto(const QString& key) const
{
    return siLang_F_Detalhe_Solicitacao_Compra_Usuario->text(key);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::mensagem(const QString& key, ui::MsgDlgType kind, const QStringList& args)
{
    QString text = texto(key);
    // Values are put in only when exactly two are given; with another count the text is shown as
    // it stands. Both go in with one call, so a "%2" inside the first value is not replaced by the
    // second.
    if (args.size() == 2)
        text = text.arg(args[0], args[1]);
    ui::messageDlg(text, kind, ui::MsgDlgBtn::Ok);
}

// Ends a rule that has refused its value. It does not return: abort leaves by exception, so
// statements after a call to falha run only when the value was accepted. Show the message before
// calling it.
void TF_Detalhe_Solicitacao_Compra_Usuario::falha(QWidget* box)
{
    // A locked box cannot take the focus, which happens with lot lines, whose rules run on
    // disabled boxes; the abort still follows.
    if (box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    ui::abort();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::setBoxBackground(QWidget* box, const char* colour)
{
    // Works on a copy of the box's own palette, so only the base colour changes and the other
    // roles stay as they were.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colourOf(colour));
    box->setPalette(palette);
    // The colour name is also kept as a property, so the state of a box can be read by name,
    // without comparing palette colours.
    box->setProperty("background", QString::fromLatin1(colour));
}

// With greyed the background follows the lock: grey when locked, white when open. Without it the
// colour is left alone and only the enabled state changes.
void TF_Detalhe_Solicitacao_Compra_Usuario::setLocked(ui::DBEdit* box, bool locked, bool greyed)
{
    box->setEnabled(!locked);
    if (greyed)
        setBoxBackground(box, locked ? "clMenu" : "clWindow");
}

bool TF_Detalhe_Solicitacao_Compra_Usuario::exitRulesOff() const
{
    // The row's state is not part of the test: on an open table in browse state the rules still
    // run. A view-only form never runs them through its exit handlers, so opening one raises no
    // messages from there.
    return _modoOperacao == tmVisualizacao || !MainTable() || !MainTable()->isActive();
}

// Refreshes the stock figures for a material; a code of 0 stands for none. Without an open table
// the request passed on keeps its initial values.
void TF_Detalhe_Solicitacao_Compra_Usuario::atualiza_painel_estoque(double codigo_material)
{
    RequestStockPanel::Request request;
    if (MainTable() && MainTable()->isActive()) {
        request.codigoAlmoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO")).value();
        request.codigoEmpresa = campo(QStringLiteral("CODIGO_EMPRESA")).value();
        request.data = campo(QStringLiteral("DATA")).value();
        request.anoSolicitacao = campo(QStringLiteral("ANO_SOLICITACAO")).value();
        request.numeroSolicitacao = campo(QStringLiteral("NUMERO_SOLICITACAO")).value();
    }
    GrupoEstoque->refresh(codigo_material, request);
    // Has to follow refresh, because the answer about pending requests belongs to the material and
    // row just loaded.
    B_SolicitacoesPendentes->setVisible(GrupoEstoque->hasPendingRequests());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::verifica_conta_contabil(const QVariant& codigo_empenho)
{
    // Kept on the form so that callers need not know m_accounts; the work and the resulting query
    // stay with the account rules.
    m_accounts->verificaContaContabil(codigo_empenho);
}

db::Query& TF_Detalhe_Solicitacao_Compra_Usuario::Q_ContaContabil()
{
    return m_accounts->contaContabil();
}

// --- showing ------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::FormCreate(QObject* Sender)
{
    // The base runs first so that the two defaults below have the last word. Whoever creates the
    // form may then change the origin or the mode before showing it.
    TF_DetailGrid2::FormCreate(Sender);
    vOrigem = QStringLiteral("P");
    _modoOperacao = tmInsertUpdate;
}

// The base's focus step comes after the form's own steps; a rule that fails on
// the way skips the rest, but a view-only opening is always locked.
void TF_Detalhe_Solicitacao_Compra_Usuario::FormShow(QObject* Sender)
{
    // Its lifetime is this method, so the cursor goes back to normal on every way out, an
    // exception included.
    ui::BusyCursor busy;
    // Without an open row there is nothing to lock, translate or check, so only the base's part
    // runs.
    if (!MainTable() || !MainTable()->isActive()) {
        TF_DetailGrid2::FormShow(Sender);
        return;
    }
    if (showSteps())
        TF_DetailGrid2::FormShow(Sender);
    if (_modoOperacao == tmVisualizacao)
        applyViewOnly();
}

// Prepares the controls for the current row. The settings are read first because the layout and
// the rules depend on them, then everything is unlocked, then the locks are applied. Returns false
// when a rule stopped the sequence.
bool TF_Detalhe_Solicitacao_Compra_Usuario::showSteps()
{
    PageControl1->setActivePage(TabGeral);
    AdrockDBRadioGroup1->setItems({texto(QStringLiteral("ITEM_Estoque")), texto(QStringLiteral("ITEM_AplicacaoDireta"))});
    AdrockDBRadioGroup1->refresh();
    lblMemoCortado->hide();
    // Kept in members because the rules read these two settings long after the showing; a change
    // in the configuration takes effect at the next one.
    plano_contas_unificado = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    Utiliza_Baixa_Solicit_Compra = GetConfiguracao(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt();
    // A form that is shown again may still carry the locks of the previous row, so it must be
    // opened up before the steps below decide on new ones.
    unlockControls();
    m_accounts->verificaPermissaoEmpenho();
    const db::Field& material = campo(QStringLiteral("CODIGO_MATERIAL"));
    // A null material becomes 0, the panel's value for no material, so figures of the row shown
    // before do not remain.
    atualiza_painel_estoque(material.isNull() ? 0.0 : material.asFloat());
    ordemServicoCaption();
    // Before any rule can stop the showing: a form reused for the next line of a
    // lot must never list the previous line's files.
    m_anexos->translate();
    m_anexos->open();
    try {
        showExisting();
        // A setting of 0, or one that is not a number, makes the request date read-only; any other
        // number leaves it open. The background on the next line follows the result.
        AdrockDBDateTimeEdit1->setReadOnly(GetConfiguracao(QStringLiteral("DATA_SOLICITACAO_COMPRA")).toInt() == 0);
        setBoxBackground(AdrockDBDateTimeEdit1, AdrockDBDateTimeEdit1->isReadOnly() ? "clSilver" : "clWindow");
        layOutByChartMode();
        serviceOrderByType();
        if (vOrigem == QLatin1String("L"))
            showLotLine();
    } catch (const db::SilentAbort&) {
        // The rule has already shown its message and set the focus, so the abort ends here.
        // FormShow then leaves out the base's focus step, which would move the cursor away. Other
        // exceptions pass through.
        return false;
    }
    return true;
}

// Brings the controls back to their open state, whatever the previous showing left. It loosens
// only; lockEditedRow, serviceOrderByType, showLotLine and applyViewOnly tighten again afterwards.
void TF_Detalhe_Solicitacao_Compra_Usuario::unlockControls()
{
    HabilitaControles(Panel1, true);
    HabilitaControles(PageControl1, true);
    SpeedButton6->setEnabled(true);
    DBEdit1->setEnabled(true);
    b_Empresa->setEnabled(true);
    setBoxBackground(DBEdit1, "clWindow");
    // Saving and starting a new request depend on the mode and not on the row, so these four are
    // set from it instead of simply being switched on.
    const bool mayChange = _modoOperacao != tmVisualizacao;
    B_Grava->setEnabled(mayChange);
    B_Novo->setEnabled(mayChange);
    Grava1->setEnabled(mayChange);
    Novo1->setEnabled(mayChange);
    for (ui::DBEdit* box : {DBEdit2, DBEdit3}) {
        box->setEnabled(true);
        // Enabling a box does not undo the grey that setLocked painted, so the background is reset
        // along with it.
        setBoxBackground(box, "clWindow");
    }
    // The group may have been hidden for a stock request; layOutByChartMode decides again later in
    // the same showing.
    GroupBox1->show();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::showExisting()
{
    if (estaInserindo()) {
        // Set before the two rules run, since either may abort and would otherwise leave the focus
        // target of an earlier showing.
        FirstTabField = AdrockDBRadioGroup1;
        // A new row can arrive with company and requester already filled in. Running their exit
        // rules checks those codes and fetches the names; a null code raises no message.
        DBEdit1Exit(DBEdit1);
        DBEdit11Exit(DBEdit11);
        return;
    }
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(campo(QStringLiteral("CODIGO_EMPENHO")).value());
    // The type can be chosen only while inserting. The focus target is therefore the date, because
    // a disabled radio group could not take the focus.
    AdrockDBRadioGroup1->setEnabled(false);
    FirstTabField = AdrockDBDateTimeEdit1;
    // A row shown in browse state skips these locks; they concern only a saved row that is open
    // for changes.
    if (MainTable()->state() == db::DataSetState::Edit)
        lockEditedRow();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::lockEditedRow()
{
    // Read-only and not disabled: the year and number can still be focused and copied.
    DBEdit8->setReadOnly(true);
    DBEdit7->setReadOnly(true);
    const db::Field& processo = campo(QStringLiteral("NUMERO_PROCESSO"));
    // Both null and 0 mean that the request has no process yet. Any other number fixes material
    // and quantity, and the lookup button goes with them, since it would write the material past
    // the locked box.
    if (!processo.isNull() && processo.asFloat() != 0) {
        setLocked(DBEdit2, true, true);
        setLocked(DBEdit3, true, true);
        SpeedButton6->setEnabled(false);
    }
    if (GetConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1) {
        setLocked(DBEdit1, true, true);
        b_Empresa->setEnabled(false);
    }
    // An approved request is closed as a whole, header and pages, and cannot be saved. The
    // commands for a new request are left as the mode set them.
    if (campo(QStringLiteral("APROVADO")).asString() == QLatin1String("S")) {
        HabilitaControles(Panel1, false);
        HabilitaControles(PageControl1, false);
        B_Grava->setEnabled(false);
        Grava1->setEnabled(false);
    }
}

// Chooses caption, visibility and height from plano_contas_unificado. The classification group
// disappears in one case only: the unified chart with a type other than direct application.
// Callers can then ask GroupBox1 whether the classification applies.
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
        // The width is kept as the user left it; only the height returns to the standard one,
        // since the group is always visible here.
        resize(width(), kFormHeight);
    }
}

// A stock request carries no service order. A type that is still null is not stock, so the box
// stays open for it.
void TF_Detalhe_Solicitacao_Compra_Usuario::serviceOrderByType()
{
    const bool stock = tipoSelecionado() == 1;
    edtOrdemServico->setEnabled(!stock);
    btnOrdemServico->setEnabled(!stock);
    setBoxBackground(edtOrdemServico, stock ? "clBtnFace" : "clWindow");
    // The number is removed only from a row being edited or inserted; a row in browse state keeps
    // its value and is merely shown with the box locked.
    if (stock && estaEditando()) {
        campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO")).clear();
        txtOrdemServico->clear();
    }
}

// A lot supplies its lines' header: only quantity and brand stay open, and the
// material and forecast only for a new line.
void TF_Detalhe_Solicitacao_Compra_Usuario::showLotLine()
{
    // Runs after the other showing steps and has the last word on these controls. For a direct
    // request, serviceOrderByType has just opened the service order box, and the list below closes
    // it again.
    DBEdit3->setEnabled(true);
    DBEdit5->setEnabled(true);
    for (QWidget* fixed : std::initializer_list<QWidget*>{DBEdit1, b_Empresa, DBEdit11, b_usuario, DBEdit13, B_Almoxarifado,
                                                          edtOrdemServico, btnOrdemServico, AdrockDBDateTimeEdit1,
                                                          AdrockDBRadioGroup1, DBCheckBox1, DBMemo2})
        fixed->setEnabled(false);
    const bool inserting = estaInserindo();
    DBEdit2->setEnabled(inserting);
    SpeedButton6->setEnabled(inserting);
    AdrockDBDateTimeEdit2->setEnabled(inserting);
    // The locks are set before the rules run, so a rule that aborts still leaves the line with its
    // header closed.
    runLotLineRules();
}

// Runs the exit rules for the codes a lot line already has, as if the user had left each box. The
// rules stand in running order, and the first one that fails aborts the rest.
void TF_Detalhe_Solicitacao_Compra_Usuario::runLotLineRules()
{
    using Self = TF_Detalhe_Solicitacao_Compra_Usuario;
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
    // Each column is tested just before its own rule, so a code written by an earlier rule is
    // checked too. Null columns are skipped; a line not yet filled in raises no messages.
    for (const auto& rule : rules)
        if (!campo(QString::fromLatin1(rule.column)).isNull())
            (this->*rule.rule)(rule.box);
}

// Comes last in the showing, also after a rule has stopped it, so no earlier step can open a
// control again. The save and new commands are switched off separately, button and menu entry
// alike.
void TF_Detalhe_Solicitacao_Compra_Usuario::applyViewOnly()
{
    HabilitaControles(Panel1, false);
    HabilitaControles(PageControl1, false);
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    // The showing steps may already have changed the row: serviceOrderByType, for one, clears the
    // service order of a stock request in edit state. Cancelling drops such changes, so viewing
    // leaves nothing to save.
    if (estaEditando())
        MainTable()->cancel();
}

// --- other handlers --------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::B_NovoClick(QObject* Sender)
{
    // If the base's step aborts, the page is not changed and the user stays where the problem is.
    TF_DetailGrid2::B_NovoClick(Sender);
    PageControl1->setActivePage(TabGeral);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::FormClose(QObject* Sender, ui::Form::CloseAction& Action)
{
    TF_DetailGrid2::FormClose(Sender, Action);
    // Runs after the base's close whatever Action it chose; an exception from the base leaves the
    // attachments unposted.
    m_anexos->postPending();
}

// The list is released when it closes, and also when filling it fails.
void TF_Detalhe_Solicitacao_Compra_Usuario::B_SolicitacoesPendentesClick(QObject* /*Sender*/)
{
    std::unique_ptr<TF_SolicitacoesPendentes, ui::Form::Deleter> pendentes(ui::Form::create<TF_SolicitacoesPendentes>(this));
    // Turns null codes into 0, so the list always receives plain numbers, even for a request that
    // is only partly filled in.
    auto number = [this](const char* column) {
        const db::Field& f = campo(QString::fromLatin1(column));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    // The grid is filled before showModal, which does not return until the list is closed; filling
    // it afterwards would show an empty list.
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

// Opens a new request with values from the caller. NovoRegistro takes only the table, so the
// values wait in m_prefill until Novo picks them up. Material 1234 and quantity 10, for example,
// end in CODIGO_MATERIAL and QUANTIDADE of the inserted row.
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
        // If the opening fails before Novo has taken the values, they must not stay behind, or the
        // next new request would be filled with them. The failure itself goes on to the caller.
        m_prefill.reset();
        throw;
    }
}

// The prefill of CriaSolicitacao goes into the inserted row before the form shows.
void TF_Detalhe_Solicitacao_Compra_Usuario::Novo()
{
    // The base has to insert the row first; the fields below are written into that new row.
    TF_DetailGrid2::Novo();
    if (!m_prefill)
        return;
    const Prefill prefill = *m_prefill;
    // The values are copied and released before use, so they serve one row only: the next new
    // request, or one after a failure further down, starts empty.
    m_prefill.reset();
    campo(QStringLiteral("CODIGO_MATERIAL")).setAsFloat(prefill.material);
    campo(QStringLiteral("QUANTIDADE")).setAsFloat(prefill.quantidade);
    campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).setAsFloat(prefill.objetoCusto);
    campo(QStringLiteral("CODIGO_FUNCIONARIO")).setAsFloat(prefill.solicitante);
    // Writing a field directly does not run the exit rule of its box, so the names belonging to
    // the codes are fetched here. The target columns are optional and skipped when the query lacks
    // them.
    if (db::Field* desc = campoOpcional(QStringLiteral("DESC_OBJETO_CUSTO_ORCAMENTO")))
        desc->setValue(GetValorCampo(QStringLiteral("talvo_ger.objeto_custo"), QStringLiteral("DESCRICAO"),
                                     QStringLiteral("CODIGO_OBJETO_CUSTO"), {}, prefill.objetoCusto));
    if (db::Field* nome = campoOpcional(QStringLiteral("NOME_FUNCIONARIO")))
        nome->setValue(GetValorCampo(QStringLiteral("talvo_rh.funcionario"), QStringLiteral("NOME"),
                                     QStringLiteral("CODIGO_FUNCIONARIO"), {}, prefill.solicitante));
    // False leaves out the purchase-release check, so names are filled in without a message or an
    // abort while the row is still being prepared.
    copyMaterialNames(false);
    // Here 0 means that no material was given, so there is nothing to propose accounts from.
    if (prefill.material != 0)
        m_accounts->proposeForPrefilled();
}

// --- field rules ------------------------------------------------------------------

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit(QObject* /*Sender*/)
{
    // The exit handler holds the guard and the rule does the work. Code that calls a rule method
    // directly, as the type click does with materialRule, must ask exitRulesOff itself.
    if (!exitRulesOff())
        empresaRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::empresaRule()
{
    db::Field& empresa = campo(QStringLiteral("CODIGO_EMPRESA"));
    if (empresa.isNull())
        return;
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::permissaoEmpresa());
    query.paramByName(QStringLiteral("p_codigo_empresa")).setAsFloat(empresa.asFloat());
    query.open();
    db::Field* razao = campoOpcional(QStringLiteral("RAZAO_SOCIAL"));
    // No row means the user may not use this company. The name is cleared so that it does not
    // stand beside a refused code; the code stays in the box for correction.
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_EMPRESA"), ui::MsgDlgType::Warning);
        if (razao)
            razao->clear();
        falha(DBEdit1);
    }
    // Reached only for a permitted company. The name comes from a second query on the company
    // table, because the first one serves only to grant or refuse.
    if (razao)
        razao->setValue(GetValorCampo(QStringLiteral("talvo_fis.empresa"), QStringLiteral("razao_social"),
                                      QStringLiteral("codigo_empresa"), {}, empresa.value()));
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        almoxarifadoRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::almoxarifadoRule()
{
    db::Field& almoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Field* nome = campoOpcional(QStringLiteral("NOME_ALMOXARIFADO"));
    // The warehouse may be left empty; the old name is then cleared, so it cannot be taken for the
    // current choice.
    if (almoxarifado.isNull()) {
        if (nome)
            nome->clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::almoxarifado());
    // The company may still be null. Passing it with an explicit type gives the parameter one even
    // when there is no value to derive it from.
    query.paramByName(QStringLiteral("codigo_empresa"))
        .setTypedValue(campo(QStringLiteral("CODIGO_EMPRESA")).value(), db::FieldType::Float);
    query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almoxarifado.asFloat());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_ALMOXARIFADO"), ui::MsgDlgType::Warning);
        falha(DBEdit13);
    }
    // The first column of the statement is taken as the name, so its column order matters here.
    if (nome)
        nome->setValue(query.field(0).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit2Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        materialRule();
}

// Checks run from refusal to filling in: blocked, existing, permitted, then accounts, names and
// stock figures. Each check may abort, and then the later steps do not run. The type click calls
// it again because the search for the material depends on the request type.
void TF_Detalhe_Solicitacao_Compra_Usuario::materialRule()
{
    db::Field& material = campo(QStringLiteral("CODIGO_MATERIAL"));
    if (material.isNull()) {
        if (db::Field* nome = campoOpcional(QStringLiteral("MATERIAL")))
            nome->clear();
        // The forecast is calculated from the material, so on a new row it goes when the material
        // goes; a saved row keeps its date.
        if (estaInserindo())
            campo(QStringLiteral("PREVISAO_ENTREGA")).clear();
        return;
    }
    if (IsMaterialBloqueado(material.asFloat())) {
        mensagem(QStringLiteral("MSG_BLOQUEADO"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
    // materialExists fills these two from the row it finds, and the account proposal needs them,
    // which is why that check must come first.
    QVariant familia, grupo;
    materialExists(familia, grupo);
    materialPermission();
    m_accounts->proposeForMaterial(familia, grupo);
    m_accounts->costObjectRule();
    copyMaterialNames(true);
    atualiza_painel_estoque(material.asFloat());
    // Only a new row gets a forecast. On a saved request, leaving the material box must not
    // overwrite the date already stored.
    if (estaInserindo())
        deliveryForecast();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::materialExists(QVariant& familia, QVariant& grupo)
{
    const db::Field& almoxarifado = campo(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Query query(QStringLiteral("Data_Base"));
    // The statement is built to fit the case: whether the request is for stock and whether a
    // warehouse is chosen. The warehouse parameter below is set under the same condition, and the
    // two must be changed together.
    query.sql().setText(RequestStatements::materialNoAlmoxarifado(tipoSelecionado() == 1, !almoxarifado.isNull()));
    query.declareField(QStringLiteral("APLICACAO_DIRETA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("codigo_material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    if (!almoxarifado.isNull())
        query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almoxarifado.asFloat());
    query.open();
    if (query.isEmpty()) {
        // The search may fail for two reasons as the user sees it, so the wording follows the
        // setting: missing from the warehouse, or not existing at all.
        mensagem(Utiliza_Baixa_Solicit_Compra == 1 ? QStringLiteral("MSG_MATERIAL_ALMOXARIFADO")
                                                   : QStringLiteral("MSG_MATERIAL_INEXISTENTE"),
                 ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
    familia = query.fieldByName(QStringLiteral("CODIGO_FAMILIA")).value();
    grupo = query.fieldByName(QStringLiteral("CODIGO_GRUPO")).value();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::materialPermission()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::validacao());
    query.paramByName(QStringLiteral("cod_material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    query.open();
    // The query answers by presence alone: one row grants the material, none refuses it.
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_PERMISSAO_MATERIAL"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
}

// The names of the material, family, group and unit; with checkPurchase, a material
// whose identification does not release it for purchase is refused.
void TF_Detalhe_Solicitacao_Compra_Usuario::copyMaterialNames(bool checkPurchase)
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::pesquisaMaterial());
    query.declareField(QStringLiteral("EFETUA_COMPRA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setTypedValue(campo(QStringLiteral("CODIGO_MATERIAL")).value(),
                                                                 db::FieldType::Float);
    query.open();
    // Columns the main table lacks are skipped. When the material is not found, null is written to
    // the others, so names of an earlier material do not remain.
    for (const char* column : {"MATERIAL", "FAMILIA", "GRUPO", "UNIDADE_MEDIDA", "CODIGO_FAMILIA", "CODIGO_GRUPO"})
        if (db::Field* field = campoOpcional(QString::fromLatin1(column)))
            field->setValue(query.isEmpty() ? QVariant() : query.fieldByName(QString::fromLatin1(column)).value());
    // The empty test comes first, so the purchase flag is read only when there is a row. With the
    // check on, an unknown material is refused just like one whose flag is 0.
    if (checkPurchase && (query.isEmpty() || query.fieldByName(QStringLiteral("EFETUA_COMPRA")).asInteger() == 0)) {
        mensagem(QStringLiteral("MSG_NAO_LIBERADO"), ui::MsgDlgType::Error);
        falha(DBEdit2);
    }
}

// Sets the expected delivery date from the material's lead time, or leaves it to the user when the
// setting is not 1. In that case an earlier date is cleared and the box opened.
void TF_Detalhe_Solicitacao_Compra_Usuario::deliveryForecast()
{
    db::Field& previsao = campo(QStringLiteral("PREVISAO_ENTREGA"));
    if (GetConfiguracao(QStringLiteral("UTILIZA_LEAD_TIME")).toInt() != 1) {
        AdrockDBDateTimeEdit2->setEnabled(true);
        previsao.clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::leadTime());
    query.declareField(QStringLiteral("LEAD_TIME"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setAsFloat(campo(QStringLiteral("CODIGO_MATERIAL")).asFloat());
    query.open();
    // No lead time row counts as 0 days, which makes the forecast the request date itself. With
    // DATA on 10 March and 15 days, the forecast is 25 March; weekends count like other days.
    const qint64 days = query.isEmpty() ? 0 : query.field(0).asInteger();
    const QDateTime data = campo(QStringLiteral("DATA")).asDateTime();
    if (data.isValid())
        previsao.setAsDateTime(data.addDays(days));
    // A calculated date is not meant to be typed over, so the box is closed even when the request
    // has no valid date yet.
    AdrockDBDateTimeEdit2->setEnabled(false);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit11Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        funcionarioRule();
}

// Same pattern as the other code rules: null clears the name and passes, an unknown requester
// gives a message and aborts, and a known one brings the name from the first column.
void TF_Detalhe_Solicitacao_Compra_Usuario::funcionarioRule()
{
    db::Field& funcionario = campo(QStringLiteral("CODIGO_FUNCIONARIO"));
    db::Field* nome = campoOpcional(QStringLiteral("NOME_FUNCIONARIO"));
    if (funcionario.isNull()) {
        if (nome)
            nome->clear();
        return;
    }
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::funcionario());
    query.paramByName(QStringLiteral("funcionario")).setAsInteger(funcionario.asInteger());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_FUNCIONARIO"), ui::MsgDlgType::Error);
        if (nome)
            nome->clear();
        falha(DBEdit11);
    }
    if (nome)
        nome->setValue(query.field(0).value());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        ordemServicoRule();
}

// The only rule that does not abort: the number stays in the row, without caption.
void TF_Detalhe_Solicitacao_Compra_Usuario::ordemServicoRule()
{
    const db::Field& ordem = campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    // Cleared before anything else, so an empty or unknown number never keeps the description of
    // the previous order.
    txtOrdemServico->clear();
    if (ordem.isNull())
        return;
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::ordemServico());
    query.paramByName(QStringLiteral("sequencial_ordem_servico")).setAsInteger(ordem.asInteger());
    query.open();
    if (query.isEmpty()) {
        mensagem(QStringLiteral("MSG_ORDEM_SERVICO"), ui::MsgDlgType::Error);
        // Focuses the box by hand, because falha would also abort; a box locked for a stock
        // request is left alone.
        if (edtOrdemServico->isEnabled())
            edtOrdemServico->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtOrdemServico->setText(query.field(0).asString());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::ordemServicoCaption()
{
    const db::Field& ordem = campo(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    const db::Field* descricao = campoOpcional(QStringLiteral("DESCRICAO_ORDEM_SERVICO"));
    // Takes the description from the row itself, without a query or a message. Null and 0 both
    // count as no order, and a query without the description column gives an empty caption.
    txtOrdemServico->setText(!ordem.isNull() && ordem.asFloat() != 0 && descricao ? descricao->asString() : QString());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit14Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        m_accounts->commitmentRule();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit12Exit(QObject* /*Sender*/)
{
    if (!exitRulesOff())
        m_accounts->costObjectRule();
}

// A direct-application material cannot be requested for stock: the type goes back.
bool TF_Detalhe_Solicitacao_Compra_Usuario::verifica_aplicacao_direta()
{
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().setText(RequestStatements::aplicacaoDireta());
    query.declareField(QStringLiteral("APLICACAO_DIRETA"), db::FieldType::Integer);
    query.paramByName(QStringLiteral("material")).setTypedValue(campo(QStringLiteral("CODIGO_MATERIAL")).value(),
                                                                 db::FieldType::Float);
    query.open();
    // Any one of these is enough to pass: no material row, a TIPO_MATERIAL of S, a
    // direct-application flag other than 1, or a request that is not for stock. Only the remaining
    // combination is corrected.
    if (query.isEmpty() || query.fieldByName(QStringLiteral("TIPO_MATERIAL")).asString() == QLatin1String("S")
        || query.fieldByName(QStringLiteral("APLICACAO_DIRETA")).asInteger() != 1 || tipoSelecionado() != 1)
        return true;
    campo(QStringLiteral("TIPO")).setAsInteger(2);
    mensagem(QStringLiteral("MSG_APLICACAO_DIRETA"), ui::MsgDlgType::Warning);
    // No return value is needed after this, since falha leaves by exception. The method therefore
    // gives true or aborts; it does not return false.
    falha(AdrockDBRadioGroup1);
}

// Applies a changed type. The check comes first because it may set the type back and abort; the
// layout must precede the commitment rule, which runs only while the group is shown.
void TF_Detalhe_Solicitacao_Compra_Usuario::AdrockDBRadioGroup1Click(QObject* /*Sender*/)
{
    if (exitRulesOff())
        return;
    verifica_aplicacao_direta();
    layOutByChartMode();
    // isHidden reports whether the group itself was hidden. isVisible would also be false while
    // the form or its tab is not on screen, and the rule would then be skipped.
    if (!GroupBox1->isHidden())
        m_accounts->commitmentRule();
    materialRule();
    // Asked after materialRule, which may propose accounts. If there is still no commitment, the
    // cost object is emptied as well.
    if (campo(QStringLiteral("CODIGO_EMPENHO")).isNull() && !GroupBox1->isHidden())
        campo(QStringLiteral("CODIGO_OBJETO_CUSTO_ORCAMENTO")).clear();
    serviceOrderByType();
}

// --- lookups ------------------------------------------------------------------------

QVariant TF_Detalhe_Solicitacao_Compra_Usuario::lookup(const QString& sql, const QVariantMap& values, int defaultField)
{
    // Opens the shared search form and returns the chosen code; takeLookup treats a null as no
    // choice. The map carries statement parameters by name, without the colon.
    return F_PesquisaGlobal5->Open(sql, values, 1, defaultField, 3, pgWordSearch, QString());
}

void TF_Detalhe_Solicitacao_Compra_Usuario::takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                                                       void (TF_Detalhe_Solicitacao_Compra_Usuario::*rule)(QObject*))
{
    // No choice leaves the row as it was: it is not put into edit state and no rule runs.
    if (value.isNull())
        return;
    if (!estaEditando())
        MainTable()->edit();
    // Setting the field from code does not fire the box's exit, so the rule is called explicitly
    // afterwards. Choosing warehouse 120 writes 120, and DBEdit13Exit then checks it and fills in
    // the name.
    campo(column).setValue(value);
    (this->*rule)(box);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::b_EmpresaClick(QObject* /*Sender*/)
{
    setActiveControl(DBEdit1);
    takeLookup(DBEdit1, QStringLiteral("CODIGO_EMPRESA"), lookup(RequestStatements::lookupEmpresa()),
               &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit1Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::B_AlmoxarifadoClick(QObject* /*Sender*/)
{
    // The search takes the company from the row at the moment of the click, so the company should
    // be filled in before a warehouse is looked up.
    const QVariant code = lookup(RequestStatements::lookupAlmoxarifado(),
                                 {{QStringLiteral("codigo_empresa"), campo(QStringLiteral("CODIGO_EMPRESA")).value()}});
    takeLookup(DBEdit13, QStringLiteral("CODIGO_ALMOXARIFADO"), code, &TF_Detalhe_Solicitacao_Compra_Usuario::DBEdit13Exit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton6Click(QObject* /*Sender*/)
{
    setActiveControl(DBEdit2);
    const bool fromStock = Utiliza_Baixa_Solicit_Compra == 1;
    QVariantMap values;
    // The same flag chooses the statement and decides whether the warehouse goes along as a
    // parameter; the two have to agree.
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
    // The only lookup that names its own default search field instead of using the one declared
    // with the method; its empty map means the statement takes no parameters.
    takeLookup(edtOrdemServico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"),
               lookup(RequestStatements::lookupOrdemServico(), {}, 3),
               &TF_Detalhe_Solicitacao_Compra_Usuario::edtOrdemServicoExit);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton5Click(QObject* /*Sender*/)
{
    // The commitment and cost object lookups do not go through takeLookup here; m_accounts handles
    // both, next to the rules that check these codes.
    m_accounts->commitmentLookup();
}

void TF_Detalhe_Solicitacao_Compra_Usuario::SpeedButton4Click(QObject* /*Sender*/)
{
    m_accounts->costObjectLookup();
}
