/*
 * Runs the editing screen for one purchase-request lot: a data-bound header, a read-only grid of
 * its request lines, and the closing or reopening of the lot. The header edits the main table's
 * record, while the lines sit in a separate cached query and are changed through a shared request
 * form, which is built on demand. A line command first saves the lot when it is being edited, then
 * hands the line query to that form and reads the lines again. Closing and reopening add their
 * report step to the save through OnCommit, so both succeed or fail together. Lot state, insert
 * state and view-only mode decide together which controls are enabled, and the order in which
 * those rules run matters.
 */
#include "purchasing/TF_SolicitacaoCompraLoteDetalhe.h"

#include "framework/Finally.h"
#include "purchasing/CodeRow.h"

#include "purchasing/ClosingReportFile.h"
#include "purchasing/LotDetailSql.h"
#include "purchasing/LotDetailTexts.h"
#include "purchasing/LotLineRules.h"
#include "purchasing/LotLineSql.h"
#include "purchasing/RelatorioFechamento.h"
#include "purchasing/SituationColour.h"
#include "purchasing/TF_Detalhe_Solicitacao_Compra_Usuario.h"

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

#include <QFile>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The line query, the report query and the small queries created inside the methods are all opened
// under this one database name.
const QString kDataBase = QStringLiteral("Data_Base");

// The description is typed in upper case, pasted text included.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Nothing is rejected here: the validator rewrites the text in place and accepts it, so typing
    // and pasting go through the same conversion.
    State validate(QString& input, int& /*pos*/) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Codes are whole numbers: letters and signs never reach the field.
QValidator* codeValidator(QObject* parent)
{
    // The pattern must match the whole text, so at most nine digits fit: 999999999 still lies
    // within a 32-bit integer, which ten digits may not. Zero digits are accepted too, otherwise a
    // code could not be erased. The parent owns the validator.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), parent);
}

// Null and text made of blanks count alike as empty. SituacaoFechamento relies on this, so a
// closing user stored as spaces does not make a lot look closed.
bool isEmpty(const db::Field& field)
{
    return field.isNull() || field.asString().trimmed().isEmpty();
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // The palette is copied, changed in one role and set back, so the label's other colours stay
    // as they were.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBase(QWidget* widget, QPalette::ColorRole role)
{
    // The colour comes from the style's standard palette, not from the widget's own. Once Base has
    // been set to the button colour, the widget's own palette could no longer give the normal
    // background back.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, widget->style()->standardPalette().color(role));
    widget->setPalette(palette);
}

} // namespace

// The order of the steps matters: the grid needs the line data source, the translations need the
// grid columns, radio group and closing button, and the handlers need the finished buttons.
TF_SolicitacaoCompraLoteDetalhe::TF_SolicitacaoCompraLoteDetalhe(QWidget* parent)
    : TF_DetailGrid5(parent, QStringLiteral("F_SolicitacaoCompraLoteDetalhe"))
{
    setCaption(QStringLiteral("Detalhe Solicitação de Compra "));
    createDataSets();
    createHeader();
    createLines();
    createTranslations();
    // Binding comes after the translations because filling the notes box can trigger its length
    // limit, which fetches a translated message.
    bindData();
    bindHandlers();
    FirstTabField = edtDescricao;
    resize(1180, kFormHeight);
}

TF_SolicitacaoCompraLoteDetalhe::~TF_SolicitacaoCompraLoteDetalhe()
{
    // The child widgets are destroyed after this body has run. Cutting the connection first keeps
    // a text change during teardown from calling into a screen that is already partly gone.
    disconnect(m_usoInternoLimit);
    // Covers a screen that is destroyed without a completed FormClose; after a normal close the
    // pointer is already null and this does nothing.
    releaseRequestForm();
}

// ------------------------------------------------------------------ building

void TF_SolicitacaoCompraLoteDetalhe::createDataSets()
{
    m_linhas = std::make_unique<db::Query>(kDataBase);
    m_linhas->sql().setText(LotLineSql::solicitacaoCompra());
    m_updLinhas = std::make_unique<db::UpdateSql>();
    LotLineSql::setLineStatements(*m_updLinhas);
    // Edits to a line stay in the query's cache and reach the database through the statements of
    // the update object. That is why the add and modify commands call cancelUpdates first:
    // leftovers of an abandoned edit would otherwise still be pending.
    m_linhas->setCachedUpdates(true);
    m_linhas->setUpdateObject(m_updLinhas.get());
    m_dsLinhas = std::make_unique<db::DataSource>(m_linhas.get());

    m_relatorio = std::make_unique<db::Query>(kDataBase);
    m_relatorio->sql().setText(LotDetailSql::relatorio());
    LotDetailSql::declareRelatorioFields(*m_relatorio);
    // The report keeps working on this query, so the query is created and its fields are declared
    // first, and it must live as long as the report does.
    m_report = std::make_unique<RelatorioFechamento>(*m_relatorio);
}

void TF_SolicitacaoCompraLoteDetalhe::createHeader()
{
    auto* header = new QWidget(clientArea());
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(8, 6, 8, 2);
    grid->setVerticalSpacing(4);
    // Captions are decoded as UTF-8 because they contain accented letters; the object names are
    // plain ASCII.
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
    // The check box translates between its state and these two texts in the PRIORIDADE column, so
    // they must match what that column stores.
    dbchkPrioridadeCompra->setValueChecked(QStringLiteral("1"));
    dbchkPrioridadeCompra->setValueUnchecked(QStringLiteral("0"));
    auto* order = CodeRow::build(header, dbedtOrdemSErvico, btnPesquisaOrdemServico, nullptr);
    // The cast is unchecked: it relies on CodeRow::build giving the row a QHBoxLayout.
    static_cast<QHBoxLayout*>(order->layout())->insertWidget(2, dbchkPrioridadeCompra);
    // Inserted at the same index after the check box, the spacing pushes the box from position 2
    // to 3 and so ends up in front of it.
    static_cast<QHBoxLayout*>(order->layout())->insertSpacing(2, 24);
    grid->addWidget(lblOrdemServico, 4, 0);
    grid->addWidget(order, 4, 1);

    lblUsoInterno = label("lblUsoInterno", "Uso Interno");
    dbmmUsoInterno = new ui::DBMemo(header, QStringLiteral("dbmmUsoInterno"));
    dbmmUsoInterno->setFixedHeight(44);
    lblUsoInternoCortado = new ui::Label(header, QStringLiteral("lblUsoInternoCortado"));
    lblUsoInternoCortado->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblUsoInternoCortado->hide();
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
    // Values pair with items by position: the first item stores "1", the second "2". applyLanguage
    // replaces the item texts but not these values, so the order there must stay the same.
    rdgTipoSolicitacao->setValues({QStringLiteral("1"), QStringLiteral("2")});
    side->addWidget(rdgTipoSolicitacao);
    createSituation(header);
    side->addWidget(grpSituacao);
    side->addStretch(1);
    // Starts in row 1 and spans five rows, which places the type and closing boxes beside the rows
    // from description to notes.
    grid->addLayout(side, 1, 2, 5, 1);
    grid->setColumnStretch(1, 1);
    clientLayout()->addWidget(header);

    for (ui::DBEdit* code : {dbedtAlmoxarifado, dbedtSolicitante, dbedtOrdemSErvico})
        code->setValidator(codeValidator(code));

    // The caption is a starting value; applyLanguage and AtualizaControles replace it according to
    // the lot's state. The button sits on the toolbar and is not among the controls of
    // enableHeader, so a closed lot can still be reopened.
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
    // The connection is kept so that the destructor can cut it.
    m_usoInternoLimit = connect(dbmmUsoInterno, &QPlainTextEdit::textChanged, this, [this] {
        if (dbmmUsoInterno->toPlainText().size() <= kUsoInternoMaximo)
            return;
        // Setting the text fires textChanged again and re-enters this handler. With a limit of N
        // and N + 5 characters pasted, the outer call cuts to N, the nested call finds N and
        // returns, so the recursion ends after one level.
        dbmmUsoInterno->setPlainText(dbmmUsoInterno->toPlainText().left(kUsoInternoMaximo));
        // Replacing the whole text puts the cursor at the start; it is moved to the end so that
        // typing goes on where the paste stopped.
        dbmmUsoInterno->moveCursor(QTextCursor::End);
        lblUsoInternoCortado->setText(text("MSG_TEXTO_CORTADO").arg(kUsoInternoMaximo));
        lblUsoInternoCortado->show();
    });
}

void TF_SolicitacaoCompraLoteDetalhe::createSituation(QWidget* parent)
{
    // These controls just display the record. The closing state changes through setClosing, not by
    // typing here.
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

void TF_SolicitacaoCompraLoteDetalhe::createLines()
{
    auto* area = new QWidget(clientArea());
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(8, 2, 8, 2);
    cxGridSolicitacaoDBTableView1 = new grid::TableView(area, QStringLiteral("cxGridSolicitacaoDBTableView1"));
    // The grid only shows lines; changes go through the request form, which receives the query
    // itself.
    cxGridSolicitacaoDBTableView1->setReadOnly(true);
    cxGridSolicitacaoDBTableView1->setDataSource(m_dsLinhas.get());
    ui::setPopupMenu(cxGridSolicitacaoDBTableView1, PopupMenu2);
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
    // The stretch factor gives spare height to the grid. The legend is added after it and
    // therefore sits below.
    clientLayout()->addWidget(area, 1);
    createLegend(clientArea());
}

void TF_SolicitacaoCompraLoteDetalhe::createLegend(QWidget* parent)
{
    auto* legend = new QWidget(parent);
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(8, 0, 8, 6);
    // Builds one bold legend entry and returns the label, since the callers keep the pointers:
    // FormShow, for one, hides the entry for written-off lines where that step is not used.
    auto add = [&](const char* name, const char* caption, const QColor& colour) {
        auto* label = new ui::Label(legend, QString::fromLatin1(name), QString::fromUtf8(caption));
        // A default-constructed QColor is invalid and means "keep the normal text colour", as for
        // the entry of purchased lines.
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
    // The legend takes its colours from the same function that cell drawing uses, so a change in
    // SituationColour reaches both.
    lblAguardandoAprovacao = add("lblAguardandoAprovacao", "Aguardando Aprovação", SituationColour::colourOf(S::Awaiting));
    lblAprovadas = add("lblAprovadas", "Aprovadas", SituationColour::colourOf(S::Approved));
    lblReprovadas = add("lblReprovadas", "Reprovadas", SituationColour::colourOf(S::Refused));
    lblEmCompra = add("lblEmCompra", "Em Compra", SituationColour::colourOf(S::Purchasing));
    lblCompradas = add("lblCompradas", "Compradas", QColor());
    lblBaixadas = add("lblBaixadas", "Baixadas", SituationColour::colourOf(S::WrittenOff));
    row->addStretch(1);
    clientLayout()->addWidget(legend);
}

void TF_SolicitacaoCompraLoteDetalhe::createTranslations()
{
    siLang_F_SolicitacaoCompraLoteDetalhe =
        new lang::LangComponent(this, QStringLiteral("siLang_F_SolicitacaoCompraLoteDetalhe"));
    LotDetailTexts::addCaptions(*siLang_F_SolicitacaoCompraLoteDetalhe);
    LotDetailTexts::addMessages(*siLang_F_SolicitacaoCompraLoteDetalhe);
    lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    // The dispatcher may be null; the component then keeps its own language and the connection
    // below is skipped.
    siLang_F_SolicitacaoCompraLoteDetalhe->setDispatcher(dispatcher);
    // Grid columns, the radio items and the closing button's caption are no
    // components the translation component reaches: they follow the dispatcher here.
    if (dispatcher)
        connect(dispatcher, &lang::LangDispatcher::activeLanguageChanged, this,
                [this](int language) { applyLanguage(language); });
    // The signal reports changes only, so the first texts are set by a direct call.
    applyLanguage(siLang_F_SolicitacaoCompraLoteDetalhe->language());
}

void TF_SolicitacaoCompraLoteDetalhe::applyLanguage(int language)
{
    // One column set has two wordings, depending on the unified chart of accounts setting.
    // FormShow therefore calls this method again once it has read that setting.
    LotDetailTexts::translateLineColumns(*cxGridSolicitacaoDBTableView1, language, m_planoContasUnificado == 1);
    rdgTipoSolicitacao->setItems({siLang_F_SolicitacaoCompraLoteDetalhe->textIn(QStringLiteral("ITEM_ESTOQUE"), language),
                                  siLang_F_SolicitacaoCompraLoteDetalhe->textIn(QStringLiteral("ITEM_APLICACAO"), language)});
    // The items have just been replaced, so the group is refreshed to show the record's type
    // against the new texts.
    rdgTipoSolicitacao->refresh();
    // The caption names what a click will do, not the present state: a closed lot offers
    // reopening. Before a lot is loaded SituacaoFechamento answers 'A', which gives the closing
    // caption.
    btnFecharReabrir->setText(siLang_F_SolicitacaoCompraLoteDetalhe->textIn(
        SituacaoFechamento() == QLatin1Char('F') ? QStringLiteral("CAP_REABRIR") : QStringLiteral("CAP_FECHAR"),
        language));
}

QString TF_SolicitacaoCompraLoteDetalhe::text(const char* key) const
{
    // Looks the message up in the component's current language. applyLanguage uses textIn with an
    // explicit language instead, so it does not depend on the component having switched already.
    return siLang_F_SolicitacaoCompraLoteDetalhe->text(QString::fromLatin1(key));
}

void TF_SolicitacaoCompraLoteDetalhe::bindData()
{
    // The header shares one data source on the main table. The warehouse and requester names are
    // fields of the same record, which is why the exit rules can update the display simply by
    // writing those fields.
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

void TF_SolicitacaoCompraLoteDetalhe::bindHandlers()
{
    using Self = TF_SolicitacaoCompraLoteDetalhe;
    // Wraps a member function in a callable that remembers this screen, so buttons and menu items
    // can share one handler and behave alike.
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
    // A new line takes its starting values from the lot, so the rule is skipped when there is no
    // main table to read.
    m_linhas->afterInsert = [this](db::Query& line) {
        if (MainTable())
            LotLineRules::Q_SolicitacaoCompraAfterInsert(line, *MainTable());
    };
    // The posting rule also needs the request form; requestForm builds it here if no command has
    // done so yet.
    m_linhas->beforePost = [this](db::Query& line) {
        if (MainTable())
            LotLineRules::Q_SolicitacaoCompraBeforePost(line, *MainTable(), requestForm());
    };
}

// A view-only opening takes the exit handlers off; any other opening puts them back.
void TF_SolicitacaoCompraLoteDetalhe::bindExitHandlers(bool on)
{
    using Self = TF_SolicitacaoCompraLoteDetalhe;
    // For an empty event the box is left without a rule: leaving it in view-only mode runs no
    // query and cannot refuse the code.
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
    // Removing the handlers goes along with applyViewOnly, which disables the same three buttons.
    // FormShow calls this on each opening, so a later normal opening gets them back.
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

void TF_SolicitacaoCompraLoteDetalhe::bindF3(ui::DBEdit* box, ui::SpeedButton* button)
{
    // F3 in a code box acts as a click on the lookup button beside it.
    box->onKeyDown = [button](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F3)
            return;
        // The key is marked as used before the click, because the click can open the lookup window
        // and end in a refusal that does not return here.
        key = 0;
        // A closed lot or a view-only opening disables the lookup buttons, and F3 has to respect
        // that as well.
        if (button->isEnabled())
            button->performClick();
    };
}

// ------------------------------------------------------------------ lifecycle

void TF_SolicitacaoCompraLoteDetalhe::FormCreate(QObject* Sender)
{
    TF_DetailGrid5::FormCreate(Sender);
    cxGridSolicitacaoDBTableView1->setGridStyleSheet(grid::StyleSheet::builtIn(QStringLiteral("Default")));
    // Editing is the default. A caller that wants a view-only screen sets the mode after creation
    // and before FormShow, which reads it.
    _modoOperacao = tmInsertUpdate;
}

void TF_SolicitacaoCompraLoteDetalhe::FormShow(QObject* Sender)
{
    TF_DetailGrid5::FormShow(Sender);
    ui::BusyCursor busy;
    // Read once at each opening, since the same screen object may be shown first for viewing and
    // later for editing.
    const bool viewOnly = _modoOperacao == tmVisualizacao;
    bindExitHandlers(!viewOnly);
    bindModeButtons(!viewOnly);
    // Without an open lot there is nothing to read lines for, and the field accesses below would
    // have no record to work on.
    if (!MainTable() || !MainTable()->isActive())
        return;
    showRequesterName();
    // Must come before applyLanguage, which picks the column captions by this value. A setting
    // that is missing or not a number converts to 0.
    m_planoContasUnificado = GetConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    applyLanguage(siLang_F_SolicitacaoCompraLoteDetalhe->language());
    lblBaixadas->setVisible(v_utiliza_baixa == 1);
    reopenLines();
    // The request form is built right after the first lines are painted (a line
    // command that comes first builds it at once): it is a third of the opening.
    QTimer::singleShot(0, this, [this] {
        // The timer may fire after the screen has been closed and its request form released;
        // building a new one then would leave a form without a screen in use.
        if (isVisible())
            requestForm();
    });
    // Runs before the view-only step below, because for an open lot it enables the header that
    // applyViewOnly has to switch off again.
    AtualizaControles();
    // Resets the height alone; the width stays as the user left it.
    resize(width(), kFormHeight);
    if (viewOnly)
        applyViewOnly();
    else
        enableSaving();
}

// The screen lives as long as the list: what a view-only opening switched off
// comes back with the next opening that may save.
void TF_SolicitacaoCompraLoteDetalhe::enableSaving()
{
    // The three buttons here and the two menu items below are the ones applyViewOnly disables and
    // AtualizaControles leaves alone. A command added to one list belongs in the other too.
    for (QWidget* command : std::initializer_list<QWidget*>{B_Novo, B_Grava, btnFecharReabrir})
        command->setEnabled(true);
    Novo1->setEnabled(true);
    Grava1->setEnabled(true);
}

// The request form lives while the screen is up; a close the user cancels keeps it.
void TF_SolicitacaoCompraLoteDetalhe::FormClose(QObject* Sender, ui::Form::CloseAction& Action)
{
    // The base class goes first because it settles Action; the test below needs the final answer.
    TF_DetailGrid5::FormClose(Sender, Action);
    if (Action != ui::Form::CloseAction::None)
        releaseRequestForm();
}

TF_Detalhe_Solicitacao_Compra_Usuario& TF_SolicitacaoCompraLoteDetalhe::requestForm()
{
    // A null pointer means "not built yet". The reference handed out is valid until
    // releaseRequestForm runs, so callers fetch it for each command instead of storing it.
    if (!F_Detalhe_Solicitacao_Compra_Usuario)
        F_Detalhe_Solicitacao_Compra_Usuario = ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>();
    return *F_Detalhe_Solicitacao_Compra_Usuario;
}

void TF_SolicitacaoCompraLoteDetalhe::releaseRequestForm()
{
    // The pointer is cleared before the form is freed, so code that runs during the freeing does
    // not find a dying form. A second call finds null and does nothing.
    TF_Detalhe_Solicitacao_Compra_Usuario* form = F_Detalhe_Solicitacao_Compra_Usuario;
    F_Detalhe_Solicitacao_Compra_Usuario = nullptr;
    if (form)
        form->free();
}

// The requester's name as the exit rule shows it, without its refusal: a lot
// whose employee is gone still opens, and the box says so when it is left.
void TF_SolicitacaoCompraLoteDetalhe::showRequesterName()
{
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    // The name is a field of the lot's record and can be written only while that record is being
    // edited or inserted.
    if (code.isNull() || !lotEditing())
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeFuncionario());
    query.paramByName(QStringLiteral("codigo_funcionario")).setAsFloat(code.asFloat());
    query.open();
    db::Field& name = MainTable()->fieldByName(QStringLiteral("NOME_FUNCIONARIO"));
    // An unknown employee empties the name but raises no message. A known one is written only if
    // the name differs, which avoids a needless change to the record.
    if (query.isEmpty())
        name.clear();
    else if (name.asString() != query.field(0).asString())
        name.setValue(query.field(0).value());
}

// ------------------------------------------------------------------ state

QChar TF_SolicitacaoCompraLoteDetalhe::SituacaoFechamento() const
{
    // The state is worked out from the closing user and date, not from the SITUACAO_FECHAMENTO
    // text, which is there for display. Saving or undoing a closing must therefore set all three
    // together.
    const db::Query* lot = MainTable();
    // No table, a closed table and an empty one all count as open, so callers need no check of
    // their own.
    if (!lot || !lot->isActive() || lot->isEmpty())
        return QLatin1Char('A');
    // Both must be empty for an open lot: a blank user with a date still gives 'F', and so does a
    // user without a date.
    const bool open = isEmpty(lot->fieldByName(QStringLiteral("USUARIO_FECHAMENTO")))
                      && lot->fieldByName(QStringLiteral("DATA_FECHAMENTO")).isNull();
    return open ? QLatin1Char('A') : QLatin1Char('F');
}

bool TF_SolicitacaoCompraLoteDetalhe::lotInserting() const
{
    // True only for a lot that has not been saved yet; its date and type may still be chosen.
    return MainTable() && MainTable()->state() == db::DataSetState::Insert;
}

bool TF_SolicitacaoCompraLoteDetalhe::lotEditing() const
{
    // Insert counts as editing here, so a new lot is saved by saveLotFirst just like a changed
    // one.
    return MainTable()
           && (MainTable()->state() == db::DataSetState::Edit || MainTable()->state() == db::DataSetState::Insert);
}

double TF_SolicitacaoCompraLoteDetalhe::lotId() const
{
    // The main table is not checked here, so a caller must know that it exists. As a double, the
    // key is exact for whole numbers up to 2^53.
    return MainTable()->fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat();
}

double TF_SolicitacaoCompraLoteDetalhe::lotCompany() const
{
    return MainTable()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

void TF_SolicitacaoCompraLoteDetalhe::enableHeader(bool on)
{
    // Switches the header fields, their lookup buttons and the line commands as one block. Callers
    // that need an exception set it afterwards, since this call overwrites earlier states.
    for (QWidget* control : std::initializer_list<QWidget*>{
             edtData, edtDescricao, rdgTipoSolicitacao, dbedtAlmoxarifado, dbedtSolicitante, dbedtOrdemSErvico,
             dbchkPrioridadeCompra, dbmmUsoInterno, btnPesqAlmoxarifado, btnPesquisaSolicitante,
             btnPesquisaOrdemServico, btnAdicionarSolicitacao, btnModificaSolicitacao, btnExcluiSolicitacao})
        control->setEnabled(on);
    for (ui::MenuItem* item : {Adiciona1, Modifica1, Exclui1})
        item->setEnabled(on);
}

// A closed lot is read only; an open one keeps its date once saved and its type
// once created.
void TF_SolicitacaoCompraLoteDetalhe::AtualizaControles()
{
    const bool closed = SituacaoFechamento() == QLatin1Char('F');
    btnFecharReabrir->setText(text(closed ? "CAP_REABRIR" : "CAP_FECHAR"));
    enableHeader(!closed);
    // Narrows what enableHeader has just switched on, so the order counts. A new lot ends with
    // date and type enabled; a saved open lot with both disabled and the rest enabled; a closed
    // lot with the whole block disabled.
    if (!closed && !lotInserting())
        edtData->setEnabled(false);
    rdgTipoSolicitacao->setEnabled(lotInserting());
}

// Nothing of a view-only opening may be saved: besides what cannot be saved
// (new lot, save, closing), the header and the add and delete commands are
// off too; a line still opens, in the request form's own view-only mode.
void TF_SolicitacaoCompraLoteDetalhe::applyViewOnly()
{
    B_Novo->setEnabled(false);
    B_Grava->setEnabled(false);
    btnFecharReabrir->setEnabled(false);
    Novo1->setEnabled(false);
    Grava1->setEnabled(false);
    enableHeader(false);
    // Has to follow enableHeader(false), which has just disabled the modify command along with the
    // others.
    btnModificaSolicitacao->setEnabled(true);
    Modifica1->setEnabled(true);
    // Ends an edit or insert the base class may have begun, which drops its pending changes. The
    // exit rules and saveLotFirst test lotEditing, so they then have nothing to act on.
    if (lotEditing())
        MainTable()->cancel();
}

void TF_SolicitacaoCompraLoteDetalhe::Material_Bloqueado(const QVariant& codigo_material, bool& vResultado)
{
    // The answer goes back through the reference and replaces whatever the caller had put there.
    vResultado = LotLineRules::Material_Bloqueado(codigo_material);
}

// ------------------------------------------------------------------ lines

void TF_SolicitacaoCompraLoteDetalhe::Q_SolicitacaoCompraAfterOpen()
{
    // The date is locked once the lot has lines. Read-only is separate from the enabled state set
    // by AtualizaControles, so a new lot's enabled date box can still refuse typing.
    const bool hasLines = !m_linhas->isEmpty();
    edtData->setReadOnly(hasLines);
    setBase(edtData, hasLines ? QPalette::Button : QPalette::Base);
}

void TF_SolicitacaoCompraLoteDetalhe::reopenLines()
{
    ui::BusyCursor busy;
    m_linhas->close();
    // The parameter takes effect at the next open, hence the close before it. Without a main table
    // it is 0, because lotId needs a record to read.
    m_linhas->paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(MainTable() ? lotId() : 0.0);
    // Opening also fires Q_SolicitacaoCompraAfterOpen, so the date lock follows each reading of
    // the lines.
    m_linhas->open();
}

// A reading of the lines the database refused leaves them closed: the next
// command reads them again instead of taking the lot for one without lines.
void TF_SolicitacaoCompraLoteDetalhe::readLinesIfClosed()
{
    if (!m_linhas->isActive())
        reopenLines();
}

// Back on the line of that key when it is still there; on the first otherwise.
void TF_SolicitacaoCompraLoteDetalhe::reopenLinesAt(const QVariant& key)
{
    m_linhas->disableControls();
    // Enabled again on the way out even if the reading throws; otherwise the grid would stay
    // frozen.
    framework::Finally enable([this] { m_linhas->enableControls(); });
    reopenLines();
    // An invalid or null key skips the search and leaves the cursor on the first line, which is
    // what the add and delete commands ask for.
    if (key.isValid() && !key.isNull())
        m_linhas->locate(QStringLiteral("ID_SOLICITACAO_COMPRA"), {key});
}

// The lot is stored (and numbered for good) before anything is done to its
// lines or its closing; a save that fails stops the command.
void TF_SolicitacaoCompraLoteDetalhe::saveLotFirst()
{
    // Outside edit and insert there is nothing to store, so the command goes straight on.
    if (!lotEditing())
        return;
    // The exit rules come before the save, so a code they refuse stops the command while nothing
    // has been written.
    ExecutaOnExit();
    Grava();
    // Saving ends the edit; the lot goes back into edit so that the user can carry on with the
    // header.
    Altera();
}

void TF_SolicitacaoCompraLoteDetalhe::btnAdicionarSolicitacaoClick(QObject* /*Sender*/)
{
    // A line needs the key of a stored lot, so a new lot is saved before the request form opens.
    saveLotFirst();
    m_linhas->cancelUpdates();
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    // The form is shared between the commands, so its origin and mode are set before use and not
    // assumed from the last time.
    form.vOrigem = QStringLiteral("L");
    form.setModoOperacao(tmInsertUpdate);
    thenReopenLines([&form, this] { form.NovoRegistro(*m_linhas); }, QVariant());
}

// The lines are read again after a line command, also when it failed (quietly
// then: the command's own failure is the one to show).
void TF_SolicitacaoCompraLoteDetalhe::thenReopenLines(const std::function<void()>& command, const QVariant& key)
{
    try {
        command();
    } catch (...) {
        // The rereading happens as this guard is destroyed, while the rethrown exception is
        // already on its way. A direct call before the throw could fail itself and hide the
        // command's own error.
        framework::Finally reopen([this, key] { reopenLinesAt(key); });
        throw;
    }
    // On the normal path the rereading is an ordinary call, so its failure does reach the user.
    reopenLinesAt(key);
}

void TF_SolicitacaoCompraLoteDetalhe::btnModificaSolicitacaoClick(QObject* /*Sender*/)
{
    // The button passes the screen's own mode, so on a view-only screen it opens the line for
    // reading.
    modifyLine(_modoOperacao);
}

// A line of a closed lot opens too, but only to be read: the lot's stored
// report must keep telling what the lot holds.
void TF_SolicitacaoCompraLoteDetalhe::cxGridSolicitacaoDBTableView1CellDblClick()
{
    // A double click does not go through the modify button, which a closed lot disables, so the
    // mode has to be decided here.
    modifyLine(SituacaoFechamento() == QLatin1Char('F') ? tmVisualizacao : _modoOperacao);
}

// The line is read again first (another workstation may have changed it) and
// edited with fresh data; afterwards the grid is back on it.
void TF_SolicitacaoCompraLoteDetalhe::modifyLine(tModoOperacao mode)
{
    // Viewing must not write, so the lot is saved first only when the line may be changed.
    if (mode != tmVisualizacao)
        saveLotFirst();
    m_linhas->cancelUpdates();
    readLinesIfClosed();
    if (!m_linhas->isActive() || m_linhas->isEmpty())
        return;
    // Copied as a value before the rereading, since the reopened query no longer stands on this
    // record.
    const QVariant key = m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value();
    reopenLinesAt(key);
    if (m_linhas->isEmpty()
        || m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value() != key) {
        ui::messageDlg(text("MSG_LINHA_EXCLUIDA"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    form.vOrigem = QStringLiteral("L");
    form.setModoOperacao(mode);
    // The same key is used again afterwards, so the grid returns to the line just edited.
    thenReopenLines([&form, this] { form.AlteraRegistro(*m_linhas); }, key);
}

void TF_SolicitacaoCompraLoteDetalhe::btnExcluiSolicitacaoClick(QObject* /*Sender*/)
{
    saveLotFirst();
    // A query left closed by a failed reading is opened here first, so that the message about an
    // empty lot is not shown by mistake.
    readLinesIfClosed();
    if (!m_linhas->isActive() || m_linhas->isEmpty()) {
        ui::messageDlg(text("MSG_SEM_SOLICITACOES"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    TF_Detalhe_Solicitacao_Compra_Usuario& form = requestForm();
    form.vOrigem = QStringLiteral("L");
    // No key is passed: the deleted line could not be found again, so the cursor goes to the first
    // one.
    thenReopenLines([&form, this] { form.ExcluiRegistro(*m_linhas); }, QVariant());
}

// The list's colour rules on the line's own values, with "any other state"
// purple: a line always has an approval state or none at all.
void TF_SolicitacaoCompraLoteDetalhe::cxGridSolicitacaoDBTableView1CustomDrawCell(grid::CustomDrawCellEvent& event)
{
    // While a line is being edited or inserted, the cell keeps its default look.
    if (m_linhas->state() == db::DataSetState::Edit || m_linhas->state() == db::DataSetState::Insert)
        return;
    SituationColour::Row row;
    const QVariant aprovado = event.value(QStringLiteral("APROVADO"));
    // Null and invalid values both become an empty string, so the colour rule sees a single form
    // of "no approval state".
    row.aprovado = aprovado.isValid() && !aprovado.isNull() ? aprovado.toString() : QString();
    row.numeroProcesso = SituationColour::number(event.value(QStringLiteral("NUMERO_PROCESSO")));
    row.ordemCompra = SituationColour::number(event.value(QStringLiteral("ORDEM_COMPRA")));
    const QVariant baixa = event.value(QStringLiteral("DATA_BAIXA"));
    // What matters is whether a write-off date is present, not which date it is.
    row.baixada = baixa.isValid() && !baixa.isNull();
    SituationColour::Situation situation = SituationColour::situationOf(row, v_utiliza_baixa);
    if (situation == SituationColour::Situation::Other)
        situation = SituationColour::Situation::Pending;
    event.textColor = SituationColour::colourOf(situation);
    // The selection is applied last, so white text on the selection background replaces the
    // state's colour.
    if (event.isSelected()) {
        event.textColor = Qt::white;
        event.background = SituationColour::selectionBackground();
    }
}

// ------------------------------------------------------------------ code boxes

void TF_SolicitacaoCompraLoteDetalhe::refuse(const char* key, QWidget* box)
{
    ui::messageDlg(text(key), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    // A disabled box cannot take the focus, so the attempt is skipped for it.
    if (box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    // Leaves the running command altogether. The exit rules depend on this: the lines after their
    // call to refuse read a result row that does not exist in that case.
    ui::abort();
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit(QObject* /*Sender*/)
{
    // Outside an edit the fields cannot be written, and moving through the boxes should not start
    // a check.
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO"));
    db::Field& name = MainTable()->fieldByName(QStringLiteral("DESCRICAO_ALMOXARIFADO"));
    // An emptied code is allowed and takes its name with it, so no old name stays beside an empty
    // box.
    if (code.isNull()) {
        name.clear();
        return;
    }
    // A code of 0 is neither looked up nor refused.
    if (code.asFloat() == 0)
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeAlmoxarifado());
    query.paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(code.asFloat());
    // The search is limited to the lot's company, so a warehouse code that exists only in another
    // company is refused.
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lotCompany());
    query.open();
    if (query.isEmpty()) {
        // Cleared before the refusal, because refuse does not come back; otherwise the name of the
        // previous code would stay on the screen.
        name.clear();
        refuse("MSG_ALMOXARIFADO", dbedtAlmoxarifado);
    }
    name.setValue(query.field(0).value());
}

void TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit(QObject* /*Sender*/)
{
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("CODIGO_FUNCIONARIO"));
    db::Field& name = MainTable()->fieldByName(QStringLiteral("NOME_FUNCIONARIO"));
    if (code.isNull()) {
        name.clear();
        return;
    }
    if (code.asFloat() == 0)
        return;
    // Unlike the warehouse, an employee is looked up by code alone, without the company. The
    // lookup button for this box passes no company either, so both accept the same codes.
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::nomeFuncionario());
    query.paramByName(QStringLiteral("codigo_funcionario")).setAsFloat(code.asFloat());
    query.open();
    if (query.isEmpty()) {
        name.clear();
        refuse("MSG_FUNCIONARIO", dbedtSolicitante);
    }
    name.setValue(query.field(0).value());
}

// The order need not be open: an order closed since the lot was typed still
// belongs to it. One that does not exist empties the box.
void TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit(QObject* /*Sender*/)
{
    if (!lotEditing())
        return;
    db::Field& code = MainTable()->fieldByName(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"));
    // The service order is optional: an empty box or 0 passes without a query.
    if (code.isNull() || code.asFloat() == 0)
        return;
    db::Query query(kDataBase);
    query.sql().setText(LotDetailSql::ordemServico());
    query.paramByName(QStringLiteral("sequencial_ordem_servico")).setAsFloat(code.asFloat());
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lotCompany());
    query.open();
    if (query.isEmpty()) {
        // The code itself is cleared here, whereas the warehouse and requester rules keep the
        // refused code and clear only its name. There is no name field for the order.
        code.clear();
        refuse("MSG_ORDEM_SERVICO", dbedtOrdemSErvico);
    }
}

QVariant TF_SolicitacaoCompraLoteDetalhe::lookup(const QString& sql, bool byCompany)
{
    QVariantMap values;
    // The value is supplied only for statements that filter by company; the flag must match the
    // parameters in the SQL text.
    if (byCompany)
        values.insert(QStringLiteral("codigo_empresa"), lotCompany());
    return F_PesquisaGlobal5->Open(sql, values, 1, 2, 1, pgWordSearch, QString());
}

// A cancelled lookup changes nothing; a chosen code goes to the field and its
// exit rule runs as if the user had left the box.
void TF_SolicitacaoCompraLoteDetalhe::takeLookup(ui::DBEdit* box, const QString& column, const QVariant& value,
                                                 void (TF_SolicitacaoCompraLoteDetalhe::*rule)(QObject*))
{
    // An invalid or null value means that nothing was chosen. The test comes before Altera, so a
    // cancelled lookup does not even put the lot into edit.
    if (!value.isValid() || value.isNull())
        return;
    // The field can be written only in edit state, and the exit rule would return at once without
    // it.
    if (!lotEditing())
        Altera();
    MainTable()->fieldByName(column).setValue(value);
    // The field was set from code, so the box is told to show it before the rule runs. The rule
    // then fills in the name or refuses the code just as it does for typed input.
    box->refresh();
    (this->*rule)(box);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesqAlmoxarifadoClick(QObject* /*Sender*/)
{
    // The lookup window runs while the arguments are evaluated, so takeLookup is entered with the
    // user's answer already in hand.
    takeLookup(dbedtAlmoxarifado, QStringLiteral("CODIGO_ALMOXARIFADO"), lookup(LotDetailSql::lookupAlmoxarifado(), true),
               &TF_SolicitacaoCompraLoteDetalhe::dbedtAlmoxarifadoExit);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaOrdemServicoClick(QObject* /*Sender*/)
{
    takeLookup(dbedtOrdemSErvico, QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"),
               lookup(LotDetailSql::lookupOrdemServico(), true), &TF_SolicitacaoCompraLoteDetalhe::dbedtOrdemSErvicoExit);
}

void TF_SolicitacaoCompraLoteDetalhe::btnPesquisaSolicitanteClick(QObject* /*Sender*/)
{
    takeLookup(dbedtSolicitante, QStringLiteral("CODIGO_FUNCIONARIO"), lookup(LotDetailSql::lookupSolicitante(), false),
               &TF_SolicitacaoCompraLoteDetalhe::dbedtSolicitanteExit);
}

// ------------------------------------------------------------------ closing

void TF_SolicitacaoCompraLoteDetalhe::btnFecharReabrirClick(QObject* /*Sender*/)
{
    readLinesIfClosed();
    // Applies in both directions: a lot without lines is neither closed nor reopened from here.
    if (!m_linhas->isActive() || m_linhas->isEmpty()) {
        ui::messageDlg(text("MSG_SEM_ITENS"), ui::MsgDlgType::Information, ui::MsgDlgBtn::Ok);
        return;
    }
    if (SituacaoFechamento() == QLatin1Char('A'))
        closeLot();
    else
        reopenLot();
}

void TF_SolicitacaoCompraLoteDetalhe::setClosing(const QVariant& user, const QVariant& date, const QString& situation)
{
    // Writes the three closing fields as a set: user and date decide the state, the text is what
    // the screen displays. Null values for user and date make the lot open again. The lot must be
    // in edit state.
    db::Query& lot = *MainTable();
    lot.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).setValue(user);
    lot.fieldByName(QStringLiteral("DATA_FECHAMENTO")).setValue(date);
    lot.fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).setAsString(situation);
}

// The closing, its report and the report's storing are one save: the report is
// printed from the lot as the save leaves it (its header written to the lines)
// and stored before the commit. Whatever fails, the lot stays open and the report
// stored before stays as it was; a lot is never closed without its report.
void TF_SolicitacaoCompraLoteDetalhe::closeLot()
{
    if (ui::messageDlg(text("MSG_FECHAR"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes) {
        AtualizaControles();
        return;
    }
    // Declared before the save so that button caption and controls are brought up to date whether
    // the save succeeds or throws.
    framework::Finally update([this] { AtualizaControles(); });
    // User and time are fetched before the save begins, and the time is the server's, so closings
    // from different workstations share one clock.
    saveClosing(GetUsuarioBanco(), GetDataHoraServidor(), QStringLiteral("FECHADA"), [this] {
        try {
            storeClosingReport();
        } catch (const db::DbError&) {
            // A database failure goes on unchanged; the handler after this one gives only the
            // remaining exceptions the report message.
            throw;
        } catch (const db::Exception& e) {
            // A file that cannot be written: the user learns why the lot is still open.
            throw db::Exception(text("MSG_RELATORIO_FALHOU").arg(e.message()));
        }
    });
}

// Reopened and its report emptied in one save, so an open lot never keeps the
// report of a closing it no longer has.
void TF_SolicitacaoCompraLoteDetalhe::reopenLot()
{
    // The lines are checked before the question, so the user is not asked to confirm something
    // that would then be refused.
    if (!linesAllAwaitApproval()) {
        ui::messageDlg(text("MSG_REABRIR_RECUSADO"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        return;
    }
    if (ui::messageDlg(text("MSG_REABRIR"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No)
        != ui::mrYes) {
        AtualizaControles();
        return;
    }
    framework::Finally update([this] { AtualizaControles(); });
    saveClosing(QVariant(), QVariant(), QStringLiteral("ABERTA"), [this] { clearStoredReport(); });
}

// Saves the lot, with whatever the user changed in its header, in its new
// closing state, runs alongside in the save's own transaction, and puts the lot
// back into edit. When the save rolls back, the screen shows the closing state the
// database still holds.
void TF_SolicitacaoCompraLoteDetalhe::saveClosing(const QVariant& user, const QVariant& date, const QString& situation,
                                                  const std::function<void()>& alongside)
{
    // The exit rules run before the old closing values are noted and changed, so a refused code
    // leaves the closing state untouched.
    ExecutaOnExit();
    if (!lotEditing())
        Altera();
    db::Query& lot = *MainTable();
    // The old values are kept because setClosing changes the record before the save; after a
    // rollback nothing else would bring them back to the screen.
    const QVariant storedUser = lot.fieldByName(QStringLiteral("USUARIO_FECHAMENTO")).value();
    const QVariant storedDate = lot.fieldByName(QStringLiteral("DATA_FECHAMENTO")).value();
    const QString storedSituation = lot.fieldByName(QStringLiteral("SITUACAO_FECHAMENTO")).asString();
    const framework::DetailEditor::CommitHook screensOwn = OnCommit;
    // Puts the screen's own hook back on each way out. If the wrapper stayed, the next ordinary
    // save would store or clear a report again.
    framework::Finally giveBack([this, screensOwn] { OnCommit = screensOwn; });
    // The earlier hook runs first, then the report step. An exception from either stops the save.
    // The step is held by reference, which is sound because giveBack removes the wrapper before
    // this call returns to its caller.
    OnCommit = [screensOwn, &alongside](bool deleting) {
        if (screensOwn)
            screensOwn(deleting);
        alongside();
    };
    setClosing(user, date, situation);
    try {
        Grava();
    } catch (...) {
        // The exception is passed on after the fields are restored, and Altera below is then not
        // reached.
        setClosing(storedUser, storedDate, storedSituation);
        throw;
    }
    Altera();
}

// Read afresh: a line approved at another workstation since the lot was opened
// keeps the lot closed.
bool TF_SolicitacaoCompraLoteDetalhe::linesAllAwaitApproval()
{
    const QVariant key = m_linhas->isEmpty() ? QVariant()
                                             : m_linhas->fieldByName(QStringLiteral("ID_SOLICITACAO_COMPRA")).value();
    reopenLinesAt(key);
    // reopenLinesAt has already enabled the controls again at its end, so they are switched off
    // once more for the scan.
    m_linhas->disableControls();
    framework::Finally enable([this] { m_linhas->enableControls(); });
    // Column positions are looked up once, and the loop then reads by position instead of
    // searching for the names in each row.
    const int aprovado = m_linhas->fieldByName(QStringLiteral("APROVADO")).index();
    const int dataAprovacao = m_linhas->fieldByName(QStringLiteral("DATA_APROVACAO")).index();
    const int rows = m_linhas->recordCount();
    for (int row = 1; row <= rows; ++row) {
        const QVariant date = m_linhas->valueAt(row, dataAprovacao);
        // A line passes only with state "P" and no approval date. "P" with a date fails, and so
        // does a null state, which reads as empty text. One failing line is enough to refuse the
        // reopening.
        if (m_linhas->valueAt(row, aprovado).toString() != QLatin1String("P") || (date.isValid() && !date.isNull()))
            return false;
    }
    return true;
}

void TF_SolicitacaoCompraLoteDetalhe::storeClosingReport()
{
    ui::BusyCursor busy;
    const double id = lotId();
    // A folder set on the screen takes precedence; the private folder is used when none is given.
    const QString folder = m_reportFolder.isEmpty() ? ClosingReportFile::privateFolder() : m_reportFolder;
    const QString path = ClosingReportFile::write(folder, [&](const QString& file) {
        // The query is closed first so that the parameter applies to a new reading. This runs
        // inside the save, so the report reads the lot as that save has just written it.
        m_relatorio->close();
        m_relatorio->paramByName(QStringLiteral("id_solicitacao_lote")).setAsInteger(qint64(id));
        m_relatorio->open();
        // Closes the query even when the export fails, so the next closing does not start from an
        // old result.
        framework::Finally close([this] { m_relatorio->close(); });
        m_report->exportPdf(file);
    });
    QFile pdf(path);
    // A file that was written but cannot be read back is an error too. The exception passes
    // through closeLot's handler, and the lot stays open.
    if (!pdf.open(QIODevice::ReadOnly))
        throw db::Exception(text("MSG_RELATORIO_LEITURA").arg(path, pdf.errorString()));
    db::Query store(kDataBase);
    store.sql().setText(LotDetailSql::storeReport());
    store.paramByName(QStringLiteral("relatorio")).setAsBlob(pdf.readAll());
    store.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(id);
    // Executed from the commit hook: if it fails, the exception makes the save fail, and the
    // closing is undone with it.
    store.execSql();
}

void TF_SolicitacaoCompraLoteDetalhe::clearStoredReport()
{
    // Runs as the extra step of the reopening save, before the commit, so the report is emptied
    // only if the lot really becomes open again.
    db::Query clear(kDataBase);
    clear.sql().setText(LotDetailSql::clearReport());
    clear.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(lotId());
    clear.execSql();
}
