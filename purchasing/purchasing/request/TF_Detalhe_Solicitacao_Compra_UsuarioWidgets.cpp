// The request form's widgets: built, laid out, bound to the row's columns and to
// their handlers. What the form does with them is in TF_Detalhe_Solicitacao_Compra_Usuario.cpp.
#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/common/CodeRow.h"

#include "purchasing/attachments/AttachmentTexts.h"
#include "purchasing/request/RequestAccountRules.h"
#include "purchasing/attachments/RequestAttachments.h"
#include "purchasing/request/RequestStockPanel.h"
#include "purchasing/request/RequestTexts.h"

#include "db/Field.h"
#include "db/FormatSettings.h"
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

namespace {

// The sizes of the columns the boxes edit: a box never takes more than its column
// holds, whatever the caller's query says of the column (a view may say nothing).
constexpr int kObservacaoMax = 1024;
// Both memo limits are compared in limitMemo with QString::size(), which counts UTF-16 units: an
// accented letter in composed form counts as one, an emoji as two.
constexpr int kUsoInternoMax = 250;
constexpr int kMarcaMax = 60;
// Nine digits stop at 999999999, below the 2147483647 a signed 32-bit integer holds; a tenth digit
// could go past it.
constexpr int kCodeDigits = 9;
constexpr int kYearDigits = 4;

// Codes are whole numbers: letters, signs, line breaks and numbers the columns
// cannot hold never reach the field (nor the database).
QValidator* codeValidator(QObject* parent, int digits = kCodeDigits)
{
    // The lower bound of zero lets the user clear the box. The validator matches the whole input,
    // so no anchors are needed: with four digits, 2024 fits and 20245 is refused. The parent owns
    // the validator and deletes it with itself.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), parent);
}

// Accepts up to eleven digits, then optionally the decimal separator and up to four more. With a
// comma as separator, 12,5 and 12,3456 fit while 12,34567 is refused; an empty box fits too, and
// no sign can be typed. The separator is read once, when the validator is made, so a later change
// of the global setting does not reach a box already built.
QValidator* quantityValidator(QObject* parent)
{
    // Escaped because a dot in a pattern stands for any character: left raw, 12x5 would pass as a
    // quantity.
    const QString separator = QRegularExpression::escape(QString(db::FormatSettings::global().decimalSeparator));
    return new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,11}(%1\\d{0,4})?").arg(separator)), parent);
}

} // namespace

// The steps depend on each other. buildAttachments needs the tab made by buildPages and the
// language component made by buildTranslations; bindData, bindHandlers and setTabOrderAsListed
// dereference the boxes that buildHeader and buildPages create. A new step that touches a widget
// belongs after the one that builds it.
TF_Detalhe_Solicitacao_Compra_Usuario::TF_Detalhe_Solicitacao_Compra_Usuario(QWidget* parent)
    : TF_DetailGrid2(parent, QStringLiteral("F_Detalhe_Solicitacao_Compra_Usuario"))
{
    setCaption(QStringLiteral("Detalhe Solicitação de Compra"));
    // None of the widgets built below exists yet, so the constructor of RequestAccountRules may
    // keep the reference to the form but must not reach for a box through it.
    m_accounts = std::make_unique<RequestAccountRules>(*this);
    buildHeader();
    buildPages();
    buildTranslations();
    buildAttachments();
    // Attached once captions, messages and attachment texts are all in the component, so the
    // dispatcher meets it complete.
    siLang_F_Detalhe_Solicitacao_Compra_Usuario->setDispatcher(lang::LangDispatcher::main());
    bindData();
    bindHandlers();
    setTabOrderAsListed();
    resize(800, kFormHeight);
}

// Defaulted here rather than in the class because destroying m_accounts and m_anexos needs the
// full types RequestAccountRules and RequestAttachments, which this file includes.
TF_Detalhe_Solicitacao_Compra_Usuario::~TF_Detalhe_Solicitacao_Compra_Usuario() = default;

// The header is a grid: the request type spans both rows in column 0, labels stand in column 1,
// and the boxes span columns 2 to 4, where the last column takes the spare width.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildHeader()
{
    Panel1 = new ui::Panel(clientArea(), QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(6, 2, 6, 2);
    AdrockDBRadioGroup1 = new ui::DBRadioGroup(Panel1, QStringLiteral("AdrockDBRadioGroup1"), QStringLiteral("Tipo Solicitação"));
    AdrockDBRadioGroup1->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    // Items and values pair up by position: Estoque stores 1 and Aplicação Direta stores 2 in the
    // TIPO column bound in bindData. Reordering one list without the other would change what
    // existing rows mean.
    AdrockDBRadioGroup1->setValues({QStringLiteral("1"), QStringLiteral("2")});
    // The group itself takes focus neither by tab nor by click, which is why tabOrder() leaves it
    // out.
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
    // Made without a parent: grid->addLayout below takes the layout over, while the widgets put in
    // it already belong to Panel1.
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
    grid->setColumnStretch(4, 1);
    clientLayout()->addWidget(Panel1);
}

void TF_Detalhe_Solicitacao_Compra_Usuario::buildPages()
{
    PageControl1 = new ui::PageControl(clientArea(), QStringLiteral("PageControl1"));
    TabGeral = PageControl1->addSheet(QStringLiteral("TabGeral"), QStringLiteral("Geral"));
    TabAnexos = PageControl1->addSheet(QStringLiteral("TabAnexos"), QStringLiteral("Anexos"));
    buildGeneralTab();
    // The stretch of 1, against the header panel's 0, gives extra height of the form to the pages.
    clientLayout()->addWidget(PageControl1, 1);
}

// Lays the tab out as labels in column 0 and contents in column 1. Rows 0 to 8 hold the boxes, 9
// the notice of a cut memo, 10 the classification, 11 the stock panel, and 12 stays empty. The row
// numbers are written out by hand, so inserting a row means renumbering those after it.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildGeneralTab()
{
    auto* grid = new QGridLayout(TabGeral);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);
    // The label is passed as a reference to the member pointer, so the helper both creates the
    // label and stores it in the form. The captures by reference are sound because the lambda does
    // not outlive this method.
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
    // Family and group are display texts with nothing to type. They share one widget with their
    // own labels inside, so the row uses column 1 and leaves the label column empty.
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
    grid->addWidget(familyGroup, 2, 1);
    // The priority shares the brand's row: the form keeps its given height with
    // every box of the tab in view.
    auto* brand = new QWidget(TabGeral);
    auto* b = new QHBoxLayout(brand);
    b->setContentsMargins(0, 0, 0, 0);
    DBEdit5 = new ui::DBEdit(brand, QStringLiteral("DBEdit5"));
    DBCheckBox1 = new ui::DBCheckBox(brand, QStringLiteral("DBCheckBox1"), QStringLiteral("Prioridade Compra?"));
    // These texts are the values exchanged with the PRIORIDADE column, not captions, so they must
    // not be translated.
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
    // Shows the unit of measure beside the quantity, in spite of its name: bindData ties it to
    // UNIDADE_MEDIDA, and the quantity itself is in DBEdit3.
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
    // A plain label, unlike the DBText beside the other codes: it is bound to no column, so moving
    // to another row does not refresh it by itself and its text has to be set by code.
    txtOrdemServico = new ui::Label(TabGeral, QStringLiteral("txtOrdemServico"));
    addRow(6, lblOrdemServico, QStringLiteral("lblOrdemServico"), QStringLiteral("Ordem Serviço"),
           CodeRow::build(edtOrdemServico->parentWidget(), edtOrdemServico, btnOrdemServico, txtOrdemServico));
    DBMemo1 = new ui::DBMemo(TabGeral, QStringLiteral("DBMemo1"));
    DBMemo1->setFixedHeight(46);
    addRow(7, lblObservacao, QStringLiteral("lblObservacao"), QStringLiteral("Observação"), DBMemo1);
    DBMemo2 = new ui::DBMemo(TabGeral, QStringLiteral("DBMemo2"));
    DBMemo2->setFixedHeight(34);
    addRow(8, lblUsoInterno, QStringLiteral("lblUsoInterno"), QStringLiteral("Uso Interno"), DBMemo2);
    // Shared by both memos. It has no text until limitMemo cuts one of them, and while hidden it
    // takes no height in the grid.
    lblMemoCortado = new ui::Label(TabGeral, QStringLiteral("lblMemoCortado"));
    lblMemoCortado->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblMemoCortado->hide();
    grid->addWidget(lblMemoCortado, 9, 1);
    buildClassification(grid, 10);
    buildStockPanel(grid, 11);
    grid->setColumnStretch(1, 1);
    // The empty row takes the spare height; without it the grid would spread that height between
    // the boxes.
    grid->setRowStretch(12, 1);
}

// Puts the commitment and cost object codes in a group box spanning both columns of the tab. Each
// code row joins the box, its lookup button and its description, and bindF3 later relies on the
// same pairing of box and button.
void TF_Detalhe_Solicitacao_Compra_Usuario::buildClassification(QGridLayout* grid, int row)
{
    GroupBox1 = new ui::GroupBox(TabGeral, QStringLiteral("GroupBox1"), QStringLiteral("Classificação Consumo"));
    auto* inner = new QGridLayout(GroupBox1);
    inner->setContentsMargins(8, 4, 8, 4);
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
    // Disabling a parent in Qt disables its children too, and a child cannot be enabled while its
    // parent is disabled. That is why the button made next has to leave the panel to be usable.
    GrupoEstoque->setEnabled(false);
    B_SolicitacoesPendentes = CodeRow::lookupButton(GrupoEstoque, QStringLiteral("B_SolicitacoesPendentes"));
    // The panel is disabled as a whole; the button beside its figure is the one
    // live control in it.
    B_SolicitacoesPendentes->setParent(TabGeral);
    // The button starts hidden and has to be shown explicitly, in addition to being enabled.
    B_SolicitacoesPendentes->hide();
    grid->addWidget(GrupoEstoque, row, 0, 1, 2);
    // Column 2 has no stretch, so it is just as wide as the button and takes no width while the
    // button is hidden.
    grid->addWidget(B_SolicitacoesPendentes, row, 2, Qt::AlignTop);
}

// The boxes are laid out to fit the form, not in the order users type them; the
// tab key follows the order of the request as it is filled in.
void TF_Detalhe_Solicitacao_Compra_Usuario::setTabOrderAsListed()
{
    // Each call places one box right after the one before it, so the pairs have to be set from
    // first to last: sixteen boxes give fifteen calls.
    const QList<QWidget*> order = tabOrder();
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// The order differs from the layout in one place: the priority box sits on the brand's row but
// comes after the service order. Lookup buttons are left out, since F3 in their box does the same.
// The list holds the current pointers, so it is of use only once the boxes are built.
QList<QWidget*> TF_Detalhe_Solicitacao_Compra_Usuario::tabOrder() const
{
    return {DBEdit1,  DBEdit8,         DBEdit7,   AdrockDBDateTimeEdit1, DBEdit13, DBEdit2,
            DBEdit5,  DBEdit3,         AdrockDBDateTimeEdit2, DBEdit11, edtOrdemServico, DBCheckBox1,
            DBMemo1,  DBMemo2,         DBEdit14,  DBEdit12};
}

// Captions, messages and attachment texts go into one component, which buildAttachments then hands
// to the attachments by reference. That makes this step a precondition of the next one.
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
    RequestAttachments::Hooks hooks;
    // The base's save leaves the row in browse state; the request stays open for typing.
    hooks.saveRequest = [this] {
        // If the save aborts by exception, the lines below are skipped and the row keeps the state
        // the abort left it in.
        Grava();
        // Editing is reopened only from browse state; a row still being edited or inserted is left
        // as it is.
        if (MainTable()->state() == db::DataSetState::Browse)
            Altera();
    };
    hooks.requestEditing = [this] { return estaEditando(); };
    // The hooks ask the form at the moment of the call, so the attachments get the current row's
    // value and not a copy from when the form was built. They capture the form itself, which holds
    // the attachments in m_anexos.
    hooks.requestValue = [this](const QString& column) { return campo(column).value(); };
    hooks.requestLocked = [this] { return rowLocked(); };
    m_anexos = std::make_unique<RequestAttachments>(TabAnexos, PopupMenu2, *siLang_F_Detalhe_Solicitacao_Compra_Usuario,
                                                    std::move(hooks));
}

// Ties every box to a column of the one main data source. The widget names say little, so this
// list is the place to look up what a box holds. Codes sit in edits and their descriptions in
// texts: CODIGO_EMPRESA in DBEdit1, for example, has RAZAO_SOCIAL beside it in DBTxtEmpresa. The
// column names are plain strings, so the compiler does not catch a misspelt one.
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
    // Each box gets a validator of its own, owned by that box. The year in DBEdit8 is missing here
    // because it takes four digits instead of nine.
    for (ui::DBEdit* code : {DBEdit1, DBEdit7, DBEdit13, DBEdit2, DBEdit11, edtOrdemServico, DBEdit14, DBEdit12})
        code->setValidator(codeValidator(code));
    DBEdit8->setValidator(codeValidator(DBEdit8, kYearDigits));
    DBEdit3->setValidator(quantityValidator(DBEdit3));
    // A line edit can refuse text past its length by itself; the memos have no such setting, hence
    // limitMemo.
    DBEdit5->setMaxLength(kMarcaMax);
}

// Makes F3 in a code box act as a click on its lookup button, so keyboard and mouse run the same
// handler. The assignment replaces the box's onKeyDown: another handler set on the same box would
// displace this one.
void TF_Detalhe_Solicitacao_Compra_Usuario::bindF3(ui::DBEdit* box, ui::SpeedButton* button)
{
    box->onKeyDown = [button](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3)
            return;
        // Cleared before the button is looked at, so the caller gets 0 back for F3 even when the
        // button is disabled and nothing opens.
        key = 0;
        if (button->isEnabled())
            button->performClick();
    };
}

// Memos keep what their columns hold; a longer paste is cut and says so, in the
// language active when it happens.
void TF_Detalhe_Solicitacao_Compra_Usuario::limitMemo(ui::DBMemo* memo, int maximum)
{
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, memo, maximum] {
        // setPlainText below emits textChanged again; the nested call finds the text at the limit
        // and returns here, which ends the recursion. The signal also comes for text set by code,
        // so the limit is not confined to typing.
        if (memo->toPlainText().size() <= maximum)
            return;
        // The cut is made at the end of the whole text, not at the pasted part: with a limit of
        // 250, a paste in the middle that brings the memo to 300 loses the last 50 characters of
        // what stood there.
        memo->setPlainText(memo->toPlainText().left(maximum));
        // setPlainText puts the cursor back at the start, where further typing would land in front
        // of the text.
        memo->moveCursor(QTextCursor::End);
        lblMemoCortado->setText(texto(QStringLiteral("MSG_TEXTO_CORTADO")).arg(maximum));
        lblMemoCortado->show();
    });
}

void TF_Detalhe_Solicitacao_Compra_Usuario::bindHandlers()
{
    using Self = TF_Detalhe_Solicitacao_Compra_Usuario;
    // Wraps a member function in a callable that holds the form and the handler by value, so it
    // stays valid after this method returns. It fits handlers that take the sender alone.
    auto on = [this](void (Self::*handler)(QObject*)) { return [this, handler](QObject* s) { (this->*handler)(s); }; };
    AdrockDBRadioGroup1->onClick = on(&Self::AdrockDBRadioGroup1Click);
    DBEdit1->onExit = on(&Self::DBEdit1Exit);
    DBEdit13->onExit = on(&Self::DBEdit13Exit);
    DBEdit2->onExit = on(&Self::DBEdit2Exit);
    DBEdit11->onExit = on(&Self::DBEdit11Exit);
    edtOrdemServico->onExit = on(&Self::edtOrdemServicoExit);
    DBEdit14->onExit = on(&Self::DBEdit14Exit);
    DBEdit12->onExit = on(&Self::DBEdit12Exit);
    DBEdit3->onExit = [this](QObject*) {
        // The table is tested before campo() is asked for a field of it. exitRulesOff() suspends
        // the check, so leaving the box then raises no message.
        if (exitRulesOff() || !MainTable())
            return;
        db::Field& quantidade = campo(QStringLiteral("QUANTIDADE"));
        // An empty quantity passes here, so the user can leave the box and fill it in later. A
        // quantity of 0 is refused, 0,5 is accepted.
        if (!quantidade.isNull() && quantidade.asFloat() <= 0) {
            mensagem(QStringLiteral("MSG_QUANTIDADE"), ui::MsgDlgType::Error);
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
    // Each pair must match the one given to CodeRow::build, or F3 would open the lookup of another
    // code. The numbers do not help: DBEdit2 goes with SpeedButton6, DBEdit14 with SpeedButton5
    // and DBEdit12 with SpeedButton4.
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
