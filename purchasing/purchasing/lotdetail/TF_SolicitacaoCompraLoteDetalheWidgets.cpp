// The lot detail's widgets and data sets: built, laid out, bound to the lot's
// columns and to their handlers. What the screen does with them is in
// TF_SolicitacaoCompraLoteDetalhe.cpp; closing and reopening in
// TF_SolicitacaoCompraLoteDetalheClosing.cpp.
#include "purchasing/lotdetail/TF_SolicitacaoCompraLoteDetalhe.h"

#include "framework/GridExportCommand.h"

#include "framework/Finally.h"
#include "purchasing/common/CodeRow.h"

#include "purchasing/lotdetail/LotDetailSql.h"
#include "purchasing/lotdetail/LotDetailTexts.h"
#include "purchasing/linerules/LotLineRules.h"
#include "purchasing/lotdetail/LotLineSql.h"
#include "purchasing/lotdetail/RelatorioFechamento.h"
#include "purchasing/common/SituationColour.h"

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Exception.h"
#include "db/Field.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "grid/Column.h"
#include "grid/CustomDrawCellEvent.h"
#include "grid/StyleSheet.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/Globals.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/Component.h"
#include "ui/DBCheckBox.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/DBRadioGroup.h"
#include "ui/DBText.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The lines' query and the closing report's query are both opened under this one name, the same
// one the closing's store and clear statements use.
const QString kDataBase = QStringLiteral("Data_Base");

// The description is typed in upper case, pasted text included.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // The text is rewritten in place through the reference, and the answer is always Acceptable,
    // so nothing typed or pasted is refused: "papel a4" simply becomes "PAPEL A4". Length is not
    // judged here; the field's own maximum of 200 does that.
    State validate(QString& input, int& /*pos*/) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Codes are whole numbers: letters and signs never reach the field.
QValidator* codeValidator(QObject* parent)
{
    // The validator matches the whole text, so "12a" or "-5" is refused as it is typed. Zero
    // digits are allowed, otherwise the user could not clear the field. Nine digits at most keeps
    // the largest code, 999999999, inside a 32-bit integer.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), parent);
}

// Changes only the role a label draws its text with. The palette is copied, altered and set back,
// so the widget's other colours stay as they were.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

// The order of the calls matters. The data sets come first because the grid is given m_dsLinhas
// while the lines are built. The translations come after the header and the lines because they end
// by applying the current language to widgets that must exist by then. Binding comes last, since
// it dereferences nearly every widget created before it.
TF_SolicitacaoCompraLoteDetalhe::TF_SolicitacaoCompraLoteDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent, QStringLiteral("F_SolicitacaoCompraLoteDetalhe"))
{
    setCaption(QStringLiteral("Detalhe Solicitação de Compra "));
    createDataSets();
    createHeader();
    createLines();
    createTranslations();
    bindData();
    bindHandlers();
    FirstTabField = edtDescricao;
    resize(1180, kFormHeight);
}

// The length limit is disconnected before anything is torn down: its handler writes to the memo
// and to the warning label, and a late textChanged must not reach widgets that are being
// destroyed.
TF_SolicitacaoCompraLoteDetalhe::~TF_SolicitacaoCompraLoteDetalhe()
{
    disconnect(m_usoInternoLimit);
    releaseRequestForm();
}

// Prepares two independent queries: the lines shown in the grid, which can be edited, and the rows
// of the closing report. The unique_ptr members own all the objects made here. The query, the data
// source and the grid are given bare pointers, so these objects must live as long as the widgets
// use them.
void TF_SolicitacaoCompraLoteDetalhe::createDataSets()
{
    m_linhas = std::make_unique<db::Query>(kDataBase);
    m_linhas->sql().setText(LotLineSql::solicitacaoCompra());
    m_updLinhas = std::make_unique<db::UpdateSql>();
    LotLineSql::setLineStatements(*m_updLinhas);
    // The lines are edited in the cache, and the update object carries the statements set just
    // above for writing them. A column added to the lines' select may therefore need a matching
    // change in those statements.
    m_linhas->setCachedUpdates(true);
    m_linhas->setUpdateObject(m_updLinhas.get());
    m_dsLinhas = std::make_unique<db::DataSource>(m_linhas.get());

    // Only prepared here, not opened. printClosingReport sets the lot's id, opens the query,
    // exports and closes it again, so each closing prints rows read at that moment. exportPdf is
    // given nothing but a file name, which is why the report object receives its query here.
    m_relatorio = std::make_unique<db::Query>(kDataBase);
    m_relatorio->sql().setText(LotDetailSql::relatorio());
    LotDetailSql::declareRelatorioFields(*m_relatorio);
    m_report = std::make_unique<RelatorioFechamento>(*m_relatorio);
}

// Lays the header out on a grid of three columns: captions in 0, fields in 1, and the type and
// situation boxes in 2. Row 0 holds the lot, company and date, and rows 1 to 5 one field each. The
// widgets are still unbound here; bindData ties them to their columns later.
void TF_SolicitacaoCompraLoteDetalhe::createHeader()
{
    auto* header = new QWidget(clientArea());
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(8, 6, 8, 2);
    grid->setVerticalSpacing(4);
    // Names are plain ASCII, but captions carry accents, as in "Descrição", so they have to be
    // read as UTF-8.
    auto label = [header](const char* name, const char* caption) {
        return new ui::Label(header, QString::fromLatin1(name), QString::fromUtf8(caption));
    };

    lblLote = label("lblLote", "Lote");
    txtLote = new ui::DBText(header, QStringLiteral("txtLote"));
    txtLote->setFrameShape(QFrame::StyledPanel);
    txtLote->setMinimumWidth(90);
    lblEmpresa = label("lblEmpresa", "Empresa");
    txtEmpresa = new ui::DBText(header, QStringLiteral("txtEmpresa"));
    txtEmpresa->setFrameShape(QFrame::StyledPanel);
    lblData = label("lblData", "Data");
    edtData = new ui::DBDateEdit(header, QStringLiteral("edtData"));
    edtData->setFixedWidth(110);
    // The first row has its own horizontal layout spanning columns 1 and 2, so its widths do not
    // follow the fields below. Only the company name stretches; the date stays at its fixed width.
    auto* first = new QHBoxLayout;
    first->addWidget(txtLote);
    first->addSpacing(12);
    first->addWidget(lblEmpresa);
    first->addWidget(txtEmpresa, 1);
    first->addSpacing(12);
    first->addWidget(lblData);
    first->addWidget(edtData);
    grid->addWidget(lblLote, 0, 0);
    grid->addLayout(first, 0, 1, 1, 2);

    lblDescricao = label("lblDescricao", "Descrição");
    edtDescricao = new ui::DBEdit(header, QStringLiteral("edtDescricao"));
    edtDescricao->setValidator(new UpperCaseValidator(edtDescricao));
    edtDescricao->setMaxLength(200);
    grid->addWidget(lblDescricao, 1, 0);
    grid->addWidget(edtDescricao, 1, 1);

    lblAlmoxarifado = label("lblAlmoxarifado", "Almoxarifado");
    dbedtAlmoxarifado = new ui::DBEdit(header, QStringLiteral("dbedtAlmoxarifado"));
    btnPesqAlmoxarifado = CodeRow::lookupButton(header, QStringLiteral("btnPesqAlmoxarifado"));
    lblDescAlmoxarifado = new ui::DBText(header, QStringLiteral("lblDescAlmoxarifado"));
    grid->addWidget(lblAlmoxarifado, 2, 0);
    grid->addWidget(CodeRow::build(header, dbedtAlmoxarifado, btnPesqAlmoxarifado, lblDescAlmoxarifado), 2, 1);

    lblSolicitante = label("lblSolicitante", "Solicitante");
    dbedtSolicitante = new ui::DBEdit(header, QStringLiteral("dbedtSolicitante"));
    btnPesquisaSolicitante = CodeRow::lookupButton(header, QStringLiteral("btnPesquisaSolicitante"));
    cxdblblNome_solicitante = new ui::DBText(header, QStringLiteral("cxdblblNome_solicitante"));
    grid->addWidget(lblSolicitante, 3, 0);
    grid->addWidget(CodeRow::build(header, dbedtSolicitante, btnPesquisaSolicitante, cxdblblNome_solicitante), 3, 1);

    lblOrdemServico = label("lblOrdemServico", "Ordem Serviço");
    dbedtOrdemSErvico = new ui::DBEdit(header, QStringLiteral("dbedtOrdemSErvico"));
    btnPesquisaOrdemServico = CodeRow::lookupButton(header, QStringLiteral("btnPesquisaOrdemServico"));
    dbchkPrioridadeCompra = new ui::DBCheckBox(header, QStringLiteral("dbchkPrioridadeCompra"),
                                               QStringLiteral("Prioridade Compra"));
    // These are the values PRIORIDADE holds once the box is bound: "1" when ticked, "0" when not.
    dbchkPrioridadeCompra->setValueChecked(QStringLiteral("1"));
    dbchkPrioridadeCompra->setValueUnchecked(QStringLiteral("0"));
    auto* order = CodeRow::build(header, dbedtOrdemSErvico, btnPesquisaOrdemServico, nullptr);
    // Both inserts use index 2 on purpose. The checkbox goes in first, then the gap of 24 pixels
    // takes its place and pushes it to index 3, so the gap ends up in front of the checkbox. The
    // casts rely on CodeRow::build giving its row a QHBoxLayout.
    static_cast<QHBoxLayout*>(order->layout())->insertWidget(2, dbchkPrioridadeCompra);
    static_cast<QHBoxLayout*>(order->layout())->insertSpacing(2, 24);
    grid->addWidget(lblOrdemServico, 4, 0);
    grid->addWidget(order, 4, 1);

    lblUsoInterno = label("lblUsoInterno", "Uso Interno");
    dbmmUsoInterno = new ui::DBMemo(header, QStringLiteral("dbmmUsoInterno"));
    dbmmUsoInterno->setFixedHeight(44);
    lblUsoInternoCortado = new ui::Label(header, QStringLiteral("lblUsoInternoCortado"));
    lblUsoInternoCortado->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblUsoInternoCortado->hide();
    // Called once the memo and the warning label both exist, because the handler it connects uses
    // the two of them.
    limitUsoInterno();
    auto* notes = new QVBoxLayout;
    notes->setSpacing(0);
    notes->addWidget(dbmmUsoInterno);
    notes->addWidget(lblUsoInternoCortado);
    grid->addWidget(lblUsoInterno, 5, 0, Qt::AlignTop);
    grid->addLayout(notes, 5, 1);

    auto* side = new QVBoxLayout;
    rdgTipoSolicitacao = new ui::DBRadioGroup(header, QStringLiteral("rdgTipoSolicitacao"), QStringLiteral("Tipo Solicitação"));
    rdgTipoSolicitacao->setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    // Values pair with items by position: "Estoque" stands for "1" and "Aplicação Direta" for "2"
    // in TIPO. The item texts change with the language while the values do not, so a new or moved
    // item must keep the same place in both lists and in the translations.
    rdgTipoSolicitacao->setValues({QStringLiteral("1"), QStringLiteral("2")});
    side->addWidget(rdgTipoSolicitacao);
    // Creates grpSituacao, so it has to run before the box is added to the side column.
    createSituation(header);
    side->addWidget(grpSituacao);
    side->addStretch(1);
    // The side column starts at row 1 and spans five rows, beside the description down to the
    // internal notes. Row 0 already fills this column with its own layout.
    grid->addLayout(side, 1, 2, 5, 1);
    grid->setColumnStretch(1, 1);
    clientLayout()->addWidget(header);

    // The three code fields share one rule, but each box is the parent of its own validator, which
    // is deleted with it.
    for (ui::DBEdit* code : {dbedtAlmoxarifado, dbedtSolicitante, dbedtOrdemSErvico})
        code->setValidator(codeValidator(code));

    btnFecharReabrir = new ui::SpeedButton(ToolBar1, QStringLiteral("btnFecharReabrir"), QStringLiteral("&Fechar"));
    btnFecharReabrir->setToolTip(QStringLiteral("Fechar/Reabrir Solicitação"));
    btnFecharReabrir->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnFecharReabrir->setIconSize(QSize(16, 16));
    btnFecharReabrir->setFixedSize(framework::ToolBarFrame::kButtonWidth, framework::ToolBarFrame::kButtonHeight);
    ToolBar1->addControl(btnFecharReabrir);
}

// The notes keep what their column holds: a longer paste is cut at once and says
// so, instead of a memo laying out a megabyte and a save the database refuses.
void TF_SolicitacaoCompraLoteDetalhe::limitUsoInterno()
{
    // The connection is kept in a member so that the destructor can drop it. The size is checked
    // on every change, so typing, pasting and text loaded from the data set all pass through the
    // same limit.
    m_usoInternoLimit = connect(dbmmUsoInterno, &QPlainTextEdit::textChanged, this, [this] {
        if (dbmmUsoInterno->toPlainText().size() <= kUsoInternoMaximo)
            return;
        // Setting the text raises textChanged again from inside this handler. The nested call
        // finds a length of exactly kUsoInternoMaximo, which the test above lets through, so it
        // returns at once and there is no endless recursion.
        dbmmUsoInterno->setPlainText(dbmmUsoInterno->toPlainText().left(kUsoInternoMaximo));
        // Replacing the whole text puts the cursor back at the start; moving it to the end lets
        // the user go on from where the text was cut.
        dbmmUsoInterno->moveCursor(QTextCursor::End);
        lblUsoInternoCortado->setText(text("MSG_TEXTO_CORTADO").arg(kUsoInternoMaximo));
        lblUsoInternoCortado->show();
    });
}

// Shows the closing state, who closed the lot and when. The three values are display fields bound
// to the columns that setClosing writes, so closing, reopening or a rolled back save changes them
// through the data set, not by code here.
void TF_SolicitacaoCompraLoteDetalhe::createSituation(QWidget* parent)
{
    grpSituacao = new ui::GroupBox(parent, QStringLiteral("grpSituacao"), QStringLiteral("Situação"));
    auto* layout = new QGridLayout(grpSituacao);
    layout->setContentsMargins(8, 4, 8, 4);
    txtSituacaoFechamento = new ui::DBText(grpSituacao, QStringLiteral("txtSituacaoFechamento"));
    QFont bold = txtSituacaoFechamento->font();
    bold.setBold(true);
    txtSituacaoFechamento->setFont(bold);
    lblUsuarioFechamento = new ui::Label(grpSituacao, QStringLiteral("lblUsuarioFechamento"), QStringLiteral("Usuário: "));
    txtUsuarioFechamento = new ui::DBText(grpSituacao, QStringLiteral("txtUsuarioFechamento"));
    lblDataFechamento = new ui::Label(grpSituacao, QStringLiteral("lblDataFechamento"), QStringLiteral("Data: "));
    txtDataFechamento = new ui::DBText(grpSituacao, QStringLiteral("txtDataFechamento"));
    layout->addWidget(txtSituacaoFechamento, 0, 0, 1, 2);
    layout->addWidget(lblUsuarioFechamento, 1, 0);
    layout->addWidget(txtUsuarioFechamento, 1, 1);
    layout->addWidget(lblDataFechamento, 2, 0);
    layout->addWidget(txtDataFechamento, 2, 1);
    layout->setColumnStretch(1, 1);
    grpSituacao->setMinimumWidth(220);
}

// The grid itself is read-only: lines are added, changed and removed through the three buttons
// beside it or the matching menu items. The area is added with stretch 1, so it takes the height
// the header and the legend leave over. The legend is created last because the client layout
// stacks its widgets in the order they are added.
void TF_SolicitacaoCompraLoteDetalhe::createLines()
{
    auto* area = new QWidget(clientArea());
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(8, 2, 8, 2);
    cxGridSolicitacaoDBTableView1 = new grid::TableView(area, QStringLiteral("cxGridSolicitacaoDBTableView1"));
    cxGridSolicitacaoDBTableView1->setReadOnly(true);
    cxGridSolicitacaoDBTableView1->setDataSource(m_dsLinhas.get());
    ui::setPopupMenu(cxGridSolicitacaoDBTableView1, PopupMenu2);
    framework::GridExportCommand::addToContextMenu(*cxGridSolicitacaoDBTableView1);
    LotDetailTexts::addLineColumns(*cxGridSolicitacaoDBTableView1);
    row->addWidget(cxGridSolicitacaoDBTableView1, 1);

    auto* buttons = new QVBoxLayout;
    auto button = [area](const char* name, const char* caption, QStyle::StandardPixmap glyph) {
        auto* b = new ui::SpeedButton(area, QString::fromLatin1(name), QString::fromUtf8(caption));
        b->setIcon(area->style()->standardIcon(glyph));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(framework::ToolBarFrame::kButtonWidth + 10, framework::ToolBarFrame::kButtonHeight);
        return b;
    };
    btnAdicionarSolicitacao = button("btnAdicionarSolicitacao", "Adicionar", QStyle::SP_FileDialogNewFolder);
    btnModificaSolicitacao = button("btnModificaSolicitacao", "Modificar", QStyle::SP_FileDialogDetailedView);
    btnExcluiSolicitacao = button("btnExcluiSolicitacao", "Excluir", QStyle::SP_TrashIcon);
    for (ui::SpeedButton* b : {btnAdicionarSolicitacao, btnModificaSolicitacao, btnExcluiSolicitacao})
        buttons->addWidget(b);
    buttons->addStretch(1);
    row->addLayout(buttons);
    clientLayout()->addWidget(area, 1);
    createLegend(clientArea());
}

// One bold label for each situation a line can be shown in. The colours come from SituationColour,
// so a colour changed there changes the legend too.
void TF_SolicitacaoCompraLoteDetalhe::createLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(8, 0, 8, 6);
    auto add = [&](const char* name, const char* caption, const QColor& colour) {
        auto* label = new ui::Label(legend, QString::fromLatin1(name), QString::fromUtf8(caption));
        // An invalid colour means the label keeps the default text colour. "Compradas" is the one
        // entry that passes QColor() for this.
        if (colour.isValid())
            setTextColour(label, colour);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        row->addWidget(label);
        row->addSpacing(14);
        return label;
    };
    using S = SituationColour::Situation;
    lblAguardandoAprovacao = add("lblAguardandoAprovacao", "Aguardando Aprovação", SituationColour::colourOf(S::Awaiting));
    lblAprovadas = add("lblAprovadas", "Aprovadas", SituationColour::colourOf(S::Approved));
    lblReprovadas = add("lblReprovadas", "Reprovadas", SituationColour::colourOf(S::Refused));
    lblEmCompra = add("lblEmCompra", "Em Compra", SituationColour::colourOf(S::Purchasing));
    lblCompradas = add("lblCompradas", "Compradas", QColor());
    lblBaixadas = add("lblBaixadas", "Baixadas", SituationColour::colourOf(S::WrittenOff));
    row->addStretch(1);
    clientLayout()->addWidget(legend);
}

// Registers the captions and messages, then attaches the dispatcher that announces a change of
// language. main() may return null; the screen then gets no language changes but is still
// translated once below.
void TF_SolicitacaoCompraLoteDetalhe::createTranslations()
{
    siLang_F_SolicitacaoCompraLoteDetalhe =
        new lang::LangComponent(this, QStringLiteral("siLang_F_SolicitacaoCompraLoteDetalhe"));
    LotDetailTexts::addCaptions(*siLang_F_SolicitacaoCompraLoteDetalhe);
    LotDetailTexts::addMessages(*siLang_F_SolicitacaoCompraLoteDetalhe);
    lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    siLang_F_SolicitacaoCompraLoteDetalhe->setDispatcher(dispatcher);
    // Grid columns, the radio items and the closing button's caption are no
    // components the translation component reaches: they follow the dispatcher here.
    if (dispatcher)
        connect(dispatcher, &lang::LangDispatcher::activeLanguageChanged, this,
                [this](int language) { applyLanguage(language); });
    // The signal only reports later changes, so the language in force now is applied by hand;
    // without this the grid columns and radio items would keep their built-in captions until the
    // user switched language.
    applyLanguage(siLang_F_SolicitacaoCompraLoteDetalhe->language());
}

// All header fields share the main table's data source, so they follow whichever lot it stands on.
// The code boxes are bound to the codes, while the descriptions beside them are separate display
// columns of the same record.
void TF_SolicitacaoCompraLoteDetalhe::bindData()
{
    db::DataSource* ds = &DS_MainTable();
    txtLote->bind(ds, QStringLiteral("ID_SOLICITACAO_LOTE"));
    txtEmpresa->bind(ds, QStringLiteral("DESCRICAO_EMPRESA"));
    edtData->bind(ds, QStringLiteral("DATA_SOLICITACAO"));
    edtDescricao->bind(ds, QStringLiteral("DESCRICAO"));
    dbedtAlmoxarifado->bind(ds, QStringLiteral("CODIGO_ALMOXARIFADO"));
    lblDescAlmoxarifado->bind(ds, QStringLiteral("DESCRICAO_ALMOXARIFADO"));
    dbedtSolicitante->bind(ds, QStringLiteral("CODIGO_FUNCIONARIO"));
    cxdblblNome_solicitante->bind(ds, QStringLiteral("NOME_FUNCIONARIO"));
    dbedtOrdemSErvico->bind(ds, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    dbchkPrioridadeCompra->bind(ds, QStringLiteral("PRIORIDADE"));
    dbmmUsoInterno->bind(ds, QStringLiteral("USO_INTERNO"));
    rdgTipoSolicitacao->bind(ds, QStringLiteral("TIPO"));
    txtSituacaoFechamento->bind(ds, QStringLiteral("SITUACAO_FECHAMENTO"));
    txtUsuarioFechamento->bind(ds, QStringLiteral("USUARIO_FECHAMENTO"));
    txtDataFechamento->bind(ds, QStringLiteral("DATA_FECHAMENTO"));
}

// Ties each command to its handler. A button and its menu item get the same handler, so both
// routes behave alike. The screen starts with every handler on, and a view-only opening later
// takes off those managed by bindExitHandlers and bindModeButtons.
void TF_SolicitacaoCompraLoteDetalhe::bindHandlers()
{
    using Self = TF_SolicitacaoCompraLoteDetalhe;
    // Turns a member function into a callback. The handler is captured by value, so the callback
    // stays valid after this function has returned.
    auto on = [this](void (Self::*handler)(QObject*)) { return [this, handler](QObject* s) { (this->*handler)(s); }; };
    btnAdicionarSolicitacao->onClick = on(&Self::btnAdicionarSolicitacaoClick);
    btnModificaSolicitacao->onClick = on(&Self::btnModificaSolicitacaoClick);
    btnExcluiSolicitacao->onClick = on(&Self::btnExcluiSolicitacaoClick);
    Adiciona1->onClick = on(&Self::btnAdicionarSolicitacaoClick);
    Modifica1->onClick = on(&Self::btnModificaSolicitacaoClick);
    Exclui1->onClick = on(&Self::btnExcluiSolicitacaoClick);
    btnPesqAlmoxarifado->onClick = on(&Self::btnPesqAlmoxarifadoClick);
    btnPesquisaSolicitante->onClick = on(&Self::btnPesquisaSolicitanteClick);
    btnPesquisaOrdemServico->onClick = on(&Self::btnPesquisaOrdemServicoClick);
    bindF3(dbedtAlmoxarifado, btnPesqAlmoxarifado);
    bindF3(dbedtSolicitante, btnPesquisaSolicitante);
    bindF3(dbedtOrdemSErvico, btnPesquisaOrdemServico);
    bindExitHandlers(true);
    bindModeButtons(true);
    cxGridSolicitacaoDBTableView1->onCellDblClick = [this](grid::Column&) { cxGridSolicitacaoDBTableView1CellDblClick(); };
    cxGridSolicitacaoDBTableView1->onCustomDrawCell = [this](grid::CustomDrawCellEvent& e) {
        cxGridSolicitacaoDBTableView1CustomDrawCell(e);
    };
    m_linhas->afterOpen = [this](db::Query&) { Q_SolicitacaoCompraAfterOpen(); };
    // The line rules need the lot's record, so they are skipped when there is no main table. The
    // table is asked for at each insert rather than captured here, so the rule works on the one
    // current at that moment.
    m_linhas->afterInsert = [this](db::Query& line) {
        if (MainTable())
            LotLineRules::Q_SolicitacaoCompraAfterInsert(line, *MainTable());
    };
    // As with the insert, lot and request form are looked up when the line is posted, not when the
    // handler is bound.
    m_linhas->beforePost = [this](db::Query& line) {
        if (MainTable())
            LotLineRules::Q_SolicitacaoCompraBeforePost(line, *MainTable(), requestForm());
    };
}

// A view-only opening takes the exit handlers off; any other opening puts them back.
void TF_SolicitacaoCompraLoteDetalhe::bindExitHandlers(bool on)
{
    using Self = TF_SolicitacaoCompraLoteDetalhe;
    // When switched off this yields an empty event, so the same three assignments below serve to
    // set the handlers and to clear them. Calling it twice with the same value does no harm.
    auto handler = [this, on](void (Self::*rule)(QObject*)) -> ui::NotifyEvent {
        if (!on)
            return {};
        return [this, rule](QObject* s) { (this->*rule)(s); };
    };
    dbedtAlmoxarifado->onExit = handler(&Self::dbedtAlmoxarifadoExit);
    dbedtSolicitante->onExit = handler(&Self::dbedtSolicitanteExit);
    dbedtOrdemSErvico->onExit = handler(&Self::dbedtOrdemSErvicoExit);
}

// The same for the commands a view-only opening must not run.
void TF_SolicitacaoCompraLoteDetalhe::bindModeButtons(bool on)
{
    // Only new, save and close or reopen are cleared here. The line buttons and the lookups keep
    // the handlers bindHandlers gave them.
    if (!on) {
        B_Novo->onClick = {};
        B_Grava->onClick = {};
        btnFecharReabrir->onClick = {};
        return;
    }
    B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
    B_Grava->onClick = [this](QObject* s) { B_GravaClick(s); };
    btnFecharReabrir->onClick = [this](QObject* s) { btnFecharReabrirClick(s); };
}

// Makes F3 in a code field act as a click on its lookup button, so the key and the mouse run the
// same handler. The button is captured as a bare pointer and must live as long as the field does.
void TF_SolicitacaoCompraLoteDetalhe::bindF3(ui::DBEdit* box, ui::SpeedButton* button)
{
    box->onKeyDown = [button](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3)
            return;
        // The key is zeroed through the reference to mark it as used, even when the button is
        // disabled; in that case F3 does nothing at all.
        key = 0;
        if (button->isEnabled())
            button->performClick();
    };
}
