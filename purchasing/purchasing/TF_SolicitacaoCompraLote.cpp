/*
 * Shows a filterable list that mixes purchase request lots with single requests, and starts
 * creating, changing and deleting them. The filter controls become parameters of the main query,
 * which is closed and reopened for each search. Moving through the list loads the matching single
 * request into a second query, and commands go to the lot detail form or the request form
 * according to the row's origin. Each command that gets as far as a form ends by reading the list
 * again. Saving a lot passes through the before-post handler, which validates it, refreshes its
 * counts and copies header changes to its requests.
 */
#include "purchasing/TF_SolicitacaoCompraLote.h"

#include "purchasing/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/LotListColumns.h"
#include "purchasing/SituationColour.h"
#include "purchasing/SolicitacaoCompraLoteSql.h"
#include "purchasing/TF_SolicitacaoCompraLoteDetalhe.h"

#include "db/Query.h"
#include "db/UpdateSql.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/CustomDrawCellEvent.h"
#include "grid/StyleSheet.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "shared/LocalClock.h"
#include "shared/U_TALVO.h"
#include "ui/Abort.h"
#include "ui/BusyCursor.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DateEdit.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/MessageDlg.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Database alias shared by the queries this screen creates itself, both the long-lived ones and
// those built for one statement.
const QString kDataBase = QStringLiteral("Data_Base");
const QString kOrigemLote = QStringLiteral("L");

// The lot's header: a change in any of them is written to every request of the lot.
const char* const kHeaderFields[] = {"CODIGO_FUNCIONARIO", "CODIGO_ALMOXARIFADO", "PRIORIDADE",
                                     "SEQUENCIAL_ORDEM_SERVICO", "TIPO", "USO_INTERNO"};

// Edit and Insert both count as editing; the cell painting uses this to stand back while the
// list's row is being entered.
bool isEditing(const db::Query& query)
{
    return query.state() == db::DataSetState::Edit || query.state() == db::DataSetState::Insert;
}

// Gives null and invalid values the same empty text, so callers can join or compare the result
// without testing first: a null gives "" and a 5 gives "5".
QString valueText(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void setColour(QWidget* widget, const QColor& colour)
{
    // A copy of the widget's own palette is changed and set back, so the colour roles not named
    // here keep their values.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace

namespace {

// A single request opens in its own form, created for the one command with the
// list's origin marker and released in every outcome; a failure goes on to the list.
void runRequestForm(db::Query& request, RequestCommand command)
{
    // The custom deleter releases the form through the form framework instead of a plain delete,
    // also when a command below throws.
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form(
        ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
    // The marker has to be in place before either command runs, since both are started on the form
    // right after it.
    form->vOrigem = QStringLiteral("P");
    if (command == RequestCommand::Open)
        form->AlteraRegistro(request);
    else
        form->ExcluiRegistro(request);
}

} // namespace

// Builds the screen in dependency order: the translations reach into the grid and the combo, and
// the handlers into the queries and controls, so those must exist first. The single-request runner
// is held in a replaceable member that defaults to the function above.
TF_SolicitacaoCompraLote::TF_SolicitacaoCompraLote(QWidget* parent)
    : TF_EntryGrid5(parent, QStringLiteral("F_SolicitacaoCompraLote")), requestForm(runRequestForm)
{
    setCaption(QStringLiteral("Solicitação de Compra"));
    createDataSets();
    createFilterPanel();
    createGrid();
    createTranslations();
    bindHandlers();
    B_Filtro->hide();
    B_Print->hide();
    B_Pesquisa_Principal->setEnabled(false);
    resize(1180, 680);
    // A modeless screen is only hidden when the user closes it; the module's
    // application object frees it at unload.
    onClose = [this](QObject* sender, CloseAction& action) {
        FormClose(sender, action);
        action = CloseAction::Hide;
    };
}

TF_SolicitacaoCompraLote::~TF_SolicitacaoCompraLote() = default;

// Prepares the main list and three helper queries: the companies for the combo, the counts of a
// lot, and the single request behind the current row. Nothing is opened here; each query is opened
// by the method that needs its rows.
void TF_SolicitacaoCompraLote::createDataSets()
{
    MainTable().sql().setLines(SolicitacaoCompraLoteSql::mainTable());
    SolicitacaoCompraLoteSql::declareMainTableFields(MainTable());
    SolicitacaoCompraLoteSql::setLotStatements(UPD_MainTable());

    m_empresa = std::make_unique<db::Query>(kDataBase);
    m_empresa->sql().setText(SolicitacaoCompraLoteSql::empresa());
    // The field is declared with its type before the query is ever opened, so its type does not
    // wait for a result set.
    m_empresa->declareField(QStringLiteral("RAZAO_SOCIAL"), db::FieldType::Text);

    m_relacionada = std::make_unique<db::Query>(kDataBase);
    m_relacionada->sql().setText(SolicitacaoCompraLoteSql::solicitacaoRelacionada());
    SolicitacaoCompraLoteSql::declareSolicitacaoRelacionadaFields(*m_relacionada);

    m_padrao = std::make_unique<db::Query>(kDataBase);
    m_padrao->sql().setText(SolicitacaoCompraLoteSql::solicitacaoCompraPadrao());
    m_updPadrao = std::make_unique<db::UpdateSql>();
    SolicitacaoCompraLoteSql::setRequestStatements(*m_updPadrao);
    // Edits to the request are held in the query's cache and written through the update object.
    // The query gets just a raw pointer to that object, whose ownership stays with the member
    // m_updPadrao.
    m_padrao->setCachedUpdates(true);
    m_padrao->setUpdateObject(m_updPadrao.get());
}

// Lays the filter out in one row: company, period, then the situation boxes. The closing stretch
// takes the spare width, so the controls stay packed to the left.
void TF_SolicitacaoCompraLote::createFilterPanel()
{
    pnlFiltro = new ui::Panel(clientArea(), QStringLiteral("pnlFiltro"));
    auto* row = new QHBoxLayout(pnlFiltro);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    lblEmpresa = new ui::Label(pnlFiltro, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
    DBComboBoxEmpresa = new ui::ComboBox(pnlFiltro, QStringLiteral("DBComboBoxEmpresa"));
    DBComboBoxEmpresa->setMinimumContentsLength(20);
    // With this policy the combo is sized for the 20 characters set above and not for its longest
    // entry, so a long company name cannot push the period and the boxes aside.
    DBComboBoxEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblPeriodo = new ui::Label(pnlFiltro, QStringLiteral("lblPeriodo"), QStringLiteral("Período"));
    edtDataInicial = new ui::DateEdit(pnlFiltro, QStringLiteral("edtDataInicial"));
    lblAte = new ui::Label(pnlFiltro, QStringLiteral("lblAte"), QStringLiteral("a"));
    edtDataFinal = new ui::DateEdit(pnlFiltro, QStringLiteral("edtDataFinal"));
    // The sample text has eleven characters, one more than a date such as 31/12/2024, and 16
    // pixels are added for the frame; measuring with the edit's own font keeps the width right
    // when the font changes.
    for (ui::DateEdit* edit : {edtDataInicial, edtDataFinal})
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    lblEmpresa->setBuddy(DBComboBoxEmpresa);
    lblPeriodo->setBuddy(edtDataInicial);
    row->addWidget(lblEmpresa);
    row->addWidget(DBComboBoxEmpresa);
    row->addSpacing(8);
    row->addWidget(lblPeriodo);
    row->addWidget(edtDataInicial);
    row->addWidget(lblAte);
    row->addWidget(edtDataFinal);
    row->addSpacing(8);
    createSituationBoxes();
    row->addWidget(grpSituacao);
    row->addStretch(1);
    clientLayout()->addWidget(pnlFiltro);
}

// Creates one box per situation, its caption in the colour of that situation so that the boxes
// double as a legend for the list. Awaiting, approved and purchasing start checked, so the first
// search shows requests still in progress.
void TF_SolicitacaoCompraLote::createSituationBoxes()
{
    grpSituacao = new ui::GroupBox(pnlFiltro, QStringLiteral("grpSituacao"), QStringLiteral("Situação"));
    auto* boxes = new QHBoxLayout(grpSituacao);
    boxes->setContentsMargins(6, 2, 6, 4);
    boxes->setSpacing(4);
    // The object name given here is also the key under which the caption is registered for
    // translation, so renaming a box means changing both. The caption is decoded as UTF-8 because
    // it holds accented letters, while the name is plain ASCII.
    auto add = [&](const char* name, const char* caption, const QColor& colour, bool checked) {
        auto* box = new ui::CheckBox(grpSituacao, QString::fromLatin1(name), QString::fromUtf8(caption));
        setColour(box, colour);
        box->setChecked(checked);
        boxes->addWidget(box);
        return box;
    };
    chkAguardaAprovacao = add("chkAguardaAprovacao", "Aguardando Aprovação", SituationColour::awaiting(), true);
    chkAprovadas = add("chkAprovadas", "Aprovadas", SituationColour::approved(), true);
    chkNaoAprovadas = add("chkNaoAprovadas", "Não Aprovadas", SituationColour::refused(), false);
    chkEmCompras = add("chkEmCompras", "Em Compras", SituationColour::purchasing(), true);
    chkCompradas = add("chkCompradas", "Compradas", SituationColour::purchased(), false);
    chkIncompletas = add("chkIncompletas", "Incompletas", SituationColour::purchased(), false);
}

void TF_SolicitacaoCompraLote::createGrid()
{
    cxGridPrincipalDBBandedTableView1 =
        new grid::BandedTableView(clientArea(), QStringLiteral("cxGridPrincipalDBBandedTableView1"));
    cxGridPrincipalDBBandedTableView1->setReadOnly(true);
    LotListColumns::build(*cxGridPrincipalDBBandedTableView1);
    // The stretch factor of 1 gives the grid the height that the filter panel leaves over.
    clientLayout()->addWidget(cxGridPrincipalDBBandedTableView1, 1);
    setMainView(cxGridPrincipalDBBandedTableView1);
}

// Registers the texts in the fixed order Portuguese, Spanish, English. Captions are keyed by
// control name, and the message strings by identifiers that the rest of the class looks up through
// text().
void TF_SolicitacaoCompraLote::createTranslations()
{
    siLang_F_SolicitacaoCompraLote = new lang::LangComponent(this, QStringLiteral("siLang_F_SolicitacaoCompraLote"));
    lang::LangComponent& t = *siLang_F_SolicitacaoCompraLote;
    // The empty key stands for the form itself, whose caption the constructor set.
    t.addCaption(QString(), {"Solicitação de Compra", "Solicitud de Compra", "Purchase Requests"});
    t.addCaption(QStringLiteral("lblEmpresa"), {"Empresa", "Empresa", "Company"});
    t.addCaption(QStringLiteral("lblPeriodo"), {"Período", "Período", "Period"});
    t.addCaption(QStringLiteral("lblAte"), {"a", "a", "to"});
    t.addCaption(QStringLiteral("grpSituacao"), {"Situação", "Situación", "Status"});
    t.addCaption(QStringLiteral("chkAguardaAprovacao"), {"Aguardando Aprovação", "Esperando Aprobación", "Awaiting Approval"});
    t.addCaption(QStringLiteral("chkAprovadas"), {"Aprovadas", "Aprobadas", "Approved"});
    t.addCaption(QStringLiteral("chkNaoAprovadas"), {"Não Aprovadas", "No Aprobadas", "Not Approved"});
    t.addCaption(QStringLiteral("chkEmCompras"), {"Em Compras", "En Compras", "In Purchasing"});
    t.addCaption(QStringLiteral("chkCompradas"), {"Compradas", "Compradas", "Purchased"});
    t.addCaption(QStringLiteral("chkIncompletas"), {"Incompletas", "Incompletas", "Incomplete"});
    t.addString(QStringLiteral("IDS_TODAS"), {"<Todas>", "<Todas>", "<All>"});
    t.addString(QStringLiteral("IDS_DESCRICAO"),
                {"ATENÇÃO! Não foi informada a descrição da Solicitação.",
                 "¡ATENCIÓN! No se informó la descripción de la Solicitud.",
                 "ATTENTION! The description of the request was not given."});
    // The %1 is filled in by the caller with the lot's number, so each translation must keep
    // exactly that placeholder.
    t.addString(QStringLiteral("IDS_LOTE_EXCLUIDO"),
                {"O lote %1 não existe mais: foi excluído em outra estação.",
                 "El lote %1 ya no existe: fue borrado en otra estación.",
                 "Lot %1 no longer exists: it was deleted at another workstation."});
    t.addString(QStringLiteral("IDS_SOLICITACAO_FECHADA"),
                {"A solicitação %1 não pode mais ser alterada nem excluída: já foi levada para compra, baixada ou "
                 "excluída em outra estação.",
                 "La solicitud %1 ya no se puede modificar ni borrar: ya fue llevada a compras, descargada o borrada "
                 "en otra estación.",
                 "Request %1 can no longer be changed or deleted: it was taken into purchasing, written off or "
                 "deleted at another workstation."});
    t.addString(QStringLiteral("IDS_DATA_INVALIDA"),
                {"A data %1 não existe. Foi usada a data de hoje.", "La fecha %1 no existe. Se usó la fecha de hoy.",
                 "The date %1 does not exist. Today's date was used instead."});
    lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    t.setDispatcher(dispatcher);
    // The grid's bands and columns and the combo's first entry are no components
    // the translation component can reach: they follow the dispatcher here.
    if (dispatcher)
        connect(dispatcher, &lang::LangDispatcher::activeLanguageChanged, this,
                [this](int language) { applyLanguage(language); });
    // The signal reports later changes of language only, so the current one has to be applied once
    // by hand.
    applyLanguage(t.language());
}

void TF_SolicitacaoCompraLote::applyLanguage(int language)
{
    // The language comes from the caller and is passed on explicitly, so the result does not
    // depend on whether the translation component has already switched when the signal arrives.
    LotListColumns::translate(*cxGridPrincipalDBBandedTableView1, language);
    // During construction the combo is still empty and there is no entry to rename; fillCompanies
    // later adds the first entry in the language then current.
    if (DBComboBoxEmpresa->count() > 0)
        DBComboBoxEmpresa->setItemText(0, siLang_F_SolicitacaoCompraLote->textIn(QStringLiteral("IDS_TODAS"), language));
}

QString TF_SolicitacaoCompraLote::text(const char* key) const
{
    return siLang_F_SolicitacaoCompraLote->text(QString::fromLatin1(key));
}

// Connects control and dataset events to the methods of this class. Leaving a date field only
// checks the date, whereas changing the company or clicking a situation box reads the list again
// at once.
void TF_SolicitacaoCompraLote::bindHandlers()
{
    DBComboBoxEmpresa->onChange = [this](QObject* s) { DBComboBoxEmpresaCloseUp(s); };
    edtDataInicial->onExit = [this](QObject* s) { edtDataInicialExit(s); };
    edtDataFinal->onExit = [this](QObject* s) { edtDataFinalExit(s); };
    for (ui::CheckBox* box : {chkAguardaAprovacao, chkAprovadas, chkNaoAprovadas, chkEmCompras, chkCompradas, chkIncompletas})
        box->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    // These dataset events also fire for work done by the detail form, because that form is handed
    // this same table: a lot inserted or posted there gets its defaults and checks from here.
    MainTable().afterScroll = [this](db::Query&) { MainTableAfterScroll(); };
    MainTable().afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    MainTable().beforePost = [this](db::Query&) { MainTableBeforePost(); };
    cxGridPrincipalDBBandedTableView1->onCustomDrawCell = [this](grid::CustomDrawCellEvent& e) {
        cxGridPrincipalDBBandedTableView1CustomDrawCell(e);
    };
}

// ------------------------------------------------------------------ lifecycle

void TF_SolicitacaoCompraLote::FormCreate(QObject* Sender)
{
    // The framework's own creation step runs first, so the detail form is created on a list that
    // is already set up.
    TF_EntryGrid5::FormCreate(Sender);
    // Owned by the list: it is released with it, its destroy handler run.
    F_SolicitacaoCompraLoteDetalhe = ui::Form::create<TF_SolicitacaoCompraLoteDetalhe>(this);
    cxGridPrincipalDBBandedTableView1->setGridStyleSheet(grid::StyleSheet::builtIn(QStringLiteral("Default2")));
}

// The filter is filled before the framework's show step opens the list, so the
// list is read once, with the screen's parameters, instead of once empty and
// again by a search.
void TF_SolicitacaoCompraLote::FormShow(QObject* Sender)
{
    // The combo must be filled before a company can be selected in it, and both must be done
    // before the parameters are taken from the controls further down.
    fillCompanies();
    selectCompany(GetEmpresaAtual().toDouble());
    // The period is counted from the server's date, so a wrong workstation clock does not shift
    // it. With 31 March as today the list starts at 1 March.
    const QDate today = GetDataHoraServidor().date();
    edtDataFinal->setDate(today);
    edtDataInicial->setDate(today.addDays(-30));
    // Anything but 1 (no value at all included) means requests are not written off.
    utiliza_baixa = GetConfiguracao(QStringLiteral("Utiliza_Baixa_Solicit_Compra")).toInt() == 1 ? 1 : 0;
    // The column is looked up by field name and may be absent from the view; if present, it shows
    // just when write-offs are in use.
    if (grid::Column* baixadas = cxGridPrincipalDBBandedTableView1->columnByFieldName(QStringLiteral("BAIXADAS")))
        baixadas->setVisible(utiliza_baixa == 1);
    // The list may still be open from an earlier showing, since closing the screen merely hides
    // it; it is closed so that the new parameters take effect when it is opened again.
    MainTable().close();
    setSearchParameters();
    ui::BusyCursor busy;
    TF_EntryGrid5::FormShow(Sender);
}

void TF_SolicitacaoCompraLote::FormDestroy(QObject* Sender)
{
    TF_EntryGrid5::FormDestroy(Sender);
    m_padrao->close();
    m_empresa->close();
}

// ------------------------------------------------------------------ filter

void TF_SolicitacaoCompraLote::fillCompanies()
{
    // The combo is emptied and the companies read again at each showing, so entries do not pile up
    // when the screen is reopened.
    DBComboBoxEmpresa->clear();
    // The first entry carries the code 0, which selectedCompany passes on and the rest of the
    // class reads as no particular company.
    DBComboBoxEmpresa->addItem(text("IDS_TODAS"), 0.0);
    m_empresa->close();
    m_empresa->open();
    // The two field references are taken once and follow the query's cursor, so each pass of the
    // loop reads the current row through them.
    const db::Field& code = m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA"));
    const db::Field& name = m_empresa->fieldByName(QStringLiteral("RAZAO_SOCIAL"));
    for (m_empresa->first(); !m_empresa->eof(); m_empresa->next())
        DBComboBoxEmpresa->addItem(name.asString(), code.asFloat());
}

// A company the user may not work for is not in the combo: the list then shows
// every company the user may see.
void TF_SolicitacaoCompraLote::selectCompany(double code)
{
    const int index = DBComboBoxEmpresa->findData(code);
    DBComboBoxEmpresa->setCurrentIndex(index >= 0 ? index : 0);
}

// Returns 0 both for the first entry and for a combo with nothing selected, so callers have a
// single value to test for no particular company.
double TF_SolicitacaoCompraLote::selectedCompany() const
{
    return DBComboBoxEmpresa->currentIndex() < 0 ? 0 : DBComboBoxEmpresa->currentData().toDouble();
}

// Copies the whole filter into the main query's parameters. It does not open or close anything:
// callers close the list before and open it afterwards.
void TF_SolicitacaoCompraLote::setSearchParameters()
{
    db::Query& list = MainTable();
    list.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(selectedCompany());
    list.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(utiliza_baixa);
    // Both ends of the period are bound as midnight of the chosen day, so the statement receives
    // 00:00 of the last day and not its end.
    list.paramByName(QStringLiteral("data_inicial")).setAsDateTime(QDateTime(edtDataInicial->date(), QTime(0, 0)));
    list.paramByName(QStringLiteral("data_final")).setAsDateTime(QDateTime(edtDataFinal->date(), QTime(0, 0)));
    const std::pair<const char*, ui::CheckBox*> flags[] = {
        {"aguardando", chkAguardaAprovacao}, {"aprovada", chkAprovadas}, {"nao_aprovada", chkNaoAprovadas},
        {"em_compra", chkEmCompras},         {"comprada", chkCompradas}, {"incompleta", chkIncompletas},
    };
    // Each box becomes a text flag, S when checked and N when not; by default aprovada is sent as
    // S and comprada as N.
    for (const auto& [name, box] : flags)
        list.paramByName(QString::fromLatin1(name)).setAsString(box->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
}

// Runs a complete search: the list is closed first so that the parameters change between two
// openings, and the busy cursor lasts until the method returns, even by an exception.
void TF_SolicitacaoCompraLote::openList()
{
    ui::BusyCursor busy;
    MainTable().close();
    setSearchParameters();
    MainTable().open();
}

// Serves the search button, the situation boxes and the reread after a command, so these all go
// through the framework's step and then the same full search.
void TF_SolicitacaoCompraLote::B_LocalizaClick(QObject* Sender)
{
    TF_EntryGrid5::B_LocalizaClick(Sender);
    openList();
}

void TF_SolicitacaoCompraLote::DBComboBoxEmpresaCloseUp(QObject* /*Sender*/)
{
    ui::BusyCursor busy;
    MainTable().close();
    // Only the company is renewed here; the dates and situation flags keep the values of the last
    // full search, so a date edited since then waits for the next one.
    MainTable().paramByName(QStringLiteral("codigo_empresa")).setAsFloat(selectedCompany());
    MainTable().open();
}

void TF_SolicitacaoCompraLote::edtDataInicialExit(QObject* /*Sender*/)
{
    replaceInvalidDate(*edtDataInicial);
}

void TF_SolicitacaoCompraLote::edtDataFinalExit(QObject* /*Sender*/)
{
    replaceInvalidDate(*edtDataFinal);
}

// An empty or non-positive date becomes the server's date, so the period is never
// left open. A typed day that does not exist (31/02, 00/00/0000) is said so before.
void TF_SolicitacaoCompraLote::replaceInvalidDate(ui::DateEdit& edit)
{
    // Day zero is the start of the date count in Delphi's TDateTime, where 30/12/1899 is 0; that
    // day and earlier ones count as no date.
    static const QDate kDayZero(1899, 12, 30);
    const QDate date = edit.date();
    if (date.isValid() && date > kDayZero)
        return;
    const QString typed = edit.dateText();
    // The user is warned just when something was typed that is no date, such as 31/02/2024. An
    // empty field, or a real date not after day zero, is replaced without a message.
    if (!typed.isEmpty() && !date.isValid())
        ui::messageDlg(text("IDS_DATA_INVALIDA").arg(typed), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    edit.setDate(GetDataHoraServidor().date());
}

// The list is read again after a command, on the row the user was on (or the new
// lot) when it is still listed.
void TF_SolicitacaoCompraLote::searchKeepingRow()
{
    // The row's identity has to be read before the search, because reopening the list discards the
    // current row. With no row there is nothing to return to, and the locate is skipped.
    const bool hadRow = MainTable().isActive() && !MainTable().isEmpty();
    const QVariant number = hadRow ? MainTable().fieldByName(QStringLiteral("NUMERO_SOLICITACAO")).value() : QVariant();
    const QString origin = hadRow ? MainTable().fieldByName(QStringLiteral("DESC_ORIGEM")).asString() : QString();
    B_LocalizaClick(this);
    // Number and origin are matched together, since lots and single requests share this list and a
    // number alone might fit a row of either kind.
    if (hadRow)
        MainTable().locate(QStringLiteral("NUMERO_SOLICITACAO;DESC_ORIGEM"), {number, origin});
}

// ------------------------------------------------------------------ commands

bool TF_SolicitacaoCompraLote::isLotRow() const
{
    // Reads the current row, so callers first make sure that the list is open and not empty.
    return MainTable().fieldByName(QStringLiteral("ORIGEM")).asString() == kOrigemLote;
}

// Needs no current row, so it also works on an empty list. The detail form works on the list's own
// table, and the defaults of the new lot come from MainTableAfterInsert.
void TF_SolicitacaoCompraLote::B_NovoClick(QObject* Sender)
{
    TF_EntryGrid5::B_NovoClick(Sender);
    F_SolicitacaoCompraLoteDetalhe->NovoRegistro(MainTable());
    searchKeepingRow();
}

void TF_SolicitacaoCompraLote::B_AlteraClick(QObject* Sender)
{
    TF_EntryGrid5::B_AlteraClick(Sender);
    if (!MainTable().isActive() || MainTable().isEmpty())
        return;
    // Single requests go to the request form, lots to the detail form. A lot is checked on the
    // server first, as it may have gone since the list was read.
    if (!isLotRow()) {
        runRequestCommand(RequestCommand::Open);
    } else if (lotStillExists()) {
        // The write-off setting read when the list was shown is passed on before the lot opens, so
        // both screens work by the same rule.
        F_SolicitacaoCompraLoteDetalhe->setUtilizaBaixa(utiliza_baixa);
        F_SolicitacaoCompraLoteDetalhe->AlteraRegistro(MainTable());
    }
    // Runs even if the row turned out to be gone or closed, so that the stale entry leaves the
    // list after the message.
    searchKeepingRow();
}

void TF_SolicitacaoCompraLote::B_ExcluiClick(QObject* Sender)
{
    TF_EntryGrid5::B_ExcluiClick(Sender);
    if (!MainTable().isActive() || MainTable().isEmpty())
        return;
    if (!isLotRow())
        runRequestCommand(RequestCommand::Delete);
    else
        F_SolicitacaoCompraLoteDetalhe->ExcluiRegistro(MainTable(), true, 0);
    // The deleted row is normally no longer found, but the reread is needed either way to show
    // what the command changed.
    searchKeepingRow();
}

// Loads the request afresh, then hands the query with the command to the runner held in
// requestForm. An empty runner makes the command do nothing.
void TF_SolicitacaoCompraLote::runRequestCommand(RequestCommand command)
{
    if (!openCurrentRequest())
        return;
    if (requestForm)
        requestForm(*m_padrao, command);
}

// The request form edits an open request only: one taken into purchasing, written
// off or deleted meanwhile is said so, never handed over as an empty row (which
// the form would take for a new request).
bool TF_SolicitacaoCompraLote::openCurrentRequest()
{
    // The after-scroll step is called directly to read the request from the database again: the
    // copy loaded when the user reached the row may be out of date by now.
    MainTableAfterScroll();
    if (!m_padrao->isEmpty())
        return true;
    const QString key = MainTable().fieldByName(QStringLiteral("CHAVE_SOLICITACAO")).asString();
    ui::messageDlg(text("IDS_SOLICITACAO_FECHADA").arg(key), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    return false;
}

// A lot deleted at another workstation since the list was read is said so,
// instead of opening a row whose save would change nothing.
bool TF_SolicitacaoCompraLote::lotStillExists()
{
    // A separate query asks the database by the lot's id, leaving the list's cursor and any edit
    // in progress on it untouched.
    db::Query exists(kDataBase);
    exists.sql().setText(SolicitacaoCompraLoteSql::lotExists());
    exists.declareField(QStringLiteral("EXISTE"), db::FieldType::Integer);
    const db::Field& id = MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"));
    exists.paramByName(QStringLiteral("id_solicitacao_lote")).setAsFloat(id.asFloat());
    exists.open();
    if (exists.fieldByName(QStringLiteral("EXISTE")).asInteger() > 0)
        return true;
    ui::messageDlg(text("IDS_LOTE_EXCLUIDO").arg(id.asString()), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
    return false;
}

// ------------------------------------------------------------------ MainTable events

void TF_SolicitacaoCompraLote::MainTableAfterScroll()
{
    // The handler can be reached while the list is closed, and then there is no current row to
    // read an id from.
    if (!MainTable().isActive())
        return;
    // The request is read again for each row reached, so m_padrao follows the list and commands
    // find the right request in it.
    m_padrao->close();
    // The id is looked up in the tolerant way, so a missing field is treated like a null one.
    const db::Field* id = MainTable().findField(QStringLiteral("ID_SOLICITACAO_COMPRA"));
    db::Param& param = m_padrao->paramByName(QStringLiteral("id_solicitacao_compra"));
    if (id && !id->isNull())
        param.setAsFloat(id->asFloat());
    else {
        param.clear();
        // A cleared parameter has no value to take a type from, so the type is stated to bind the
        // null as a number like a real id.
        param.setDataType(db::FieldType::Float);
    }
    m_padrao->open();
}

void TF_SolicitacaoCompraLote::MainTableAfterInsert()
{
    // Fills a new lot with its defaults. A user with no matching employee record leaves the
    // employee empty here, to be chosen by hand, and the insert goes on.
    db::Query& lot = MainTable();
    db::Query employee(kDataBase);
    employee.sql().setText(QStringLiteral(
        "/*PRG #3212*/ select codigo_funcionario from talvo_rh.funcionario where upper(username) = upper(:usuario)"));
    employee.paramByName(QStringLiteral("usuario")).setAsString(GetUsuarioBanco());
    employee.open();
    if (!employee.isEmpty())
        lot.fieldByName(QStringLiteral("CODIGO_FUNCIONARIO")).setValue(employee.field(0).value());
    // The id is drawn from the sequence at insert, not at save, so the lot can already be referred
    // to while it is being entered.
    lot.fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE"))
        .setAsFloat(GetProximoSequencial(QStringLiteral("talvo_mat.SQ_SOLICITACAO_LOTE")));
    // With no particular company chosen in the filter, the lot goes to the user's current company:
    // a filter of 0 and a current company of 3 give 3.
    const double company = selectedCompany() != 0 ? selectedCompany() : GetEmpresaAtual().toDouble();
    lot.fieldByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
    const QVariant name = GetValorCampo(QStringLiteral("talvo_fis.empresa"), QStringLiteral("RAZAO_SOCIAL"),
                                        QStringLiteral("CODIGO_EMPRESA"), QString(), company);
    // Code and name are joined for display, so company 3 gives "3 - " followed by its name; a name
    // that is not found leaves just the first part.
    lot.fieldByName(QStringLiteral("DESCRICAO_EMPRESA")).setAsString(QString::number(company) + QStringLiteral(" - ")
                                                                       + valueText(name));
    // The clock is read once, so the request date and the creation date of a new lot are exactly
    // equal.
    const QDateTime now = LocalClock::now();
    lot.fieldByName(QStringLiteral("DATA_SOLICITACAO")).setAsDateTime(now);
    lot.fieldByName(QStringLiteral("DATA_CRIACAO")).setAsDateTime(now);
    lot.fieldByName(QStringLiteral("USUARIO_CRIACAO")).setAsString(GetUsuarioBanco());
    lot.fieldByName(QStringLiteral("ORIGEM")).setAsString(kOrigemLote);
    lot.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
    lot.fieldByName(QStringLiteral("PRIORIDADE")).setAsInteger(0);
}

// Guards and completes each save of a lot. The description is required of new and stored lots
// alike; the remaining steps concern stored ones and run from the cheapest check to the only
// write, so a refused save changes no request.
void TF_SolicitacaoCompraLote::MainTableBeforePost()
{
    // The text is trimmed for the test alone: a description of nothing but spaces is refused,
    // while an accepted one is stored as typed.
    if (MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString().trimmed().isEmpty()) {
        ui::messageDlg(text("IDS_DESCRICAO"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        ui::abort();
    }
    if (!isStoredLot())
        return;
    // The check is repeated at save time because the lot may have been deleted while it was open
    // for editing. There is no return after the abort: that call itself must leave the handler.
    if (!lotStillExists())
        ui::abort();
    // The counts are set on the row before it is posted, so they go out with the same save.
    refreshCounts();
    if (headerChanged())
        propagateHeader();
}

// A new lot whose first save failed is put back into edit to be saved again, but
// it is still an insert: it is not yet there to be checked, counted or propagated.
bool TF_SolicitacaoCompraLote::isStoredLot() const
{
    // The edit state alone is not enough; the update status tells a stored row from one whose
    // insert is still pending.
    return MainTable().state() == db::DataSetState::Edit && MainTable().updateStatus() != db::UpdateStatus::Inserted;
}

// Recomputes the lot's figures in the database under the current write-off setting and copies them
// into the row being saved. If the query returns no row, the present figures stay.
void TF_SolicitacaoCompraLote::refreshCounts()
{
    db::Query& counts = *m_relacionada;
    counts.close();
    counts.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setAsFloat(MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat());
    counts.paramByName(QStringLiteral("utiliza_baixa")).setAsInteger(utiliza_baixa);
    counts.open();
    if (counts.isEmpty())
        return;
    // Columns are matched by name, so each column the counts query returns needs a field of the
    // same name in the main table; adding one to the query means adding it there too.
    for (int i = 0; i < counts.fieldCount(); ++i)
        MainTable().fieldByName(counts.field(i).fieldName()).setValue(counts.field(i).value());
}

// A change from or to empty counts as a change.
bool TF_SolicitacaoCompraLote::headerChanged() const
{
    for (const char* name : kHeaderFields) {
        const db::Field& field = MainTable().fieldByName(QString::fromLatin1(name));
        // The old value is the one from before the edit, so a field changed and then changed back
        // does not count.
        const QVariant before = field.oldValue();
        const QVariant after = field.value();
        const bool beforeEmpty = !before.isValid() || before.isNull();
        const bool afterEmpty = !after.isValid() || after.isNull();
        // Emptiness is compared apart from the text because null and "" give the same text. A
        // priority going from 0 to null differs in emptiness; a 1 held as a number and a "1" held
        // as text are equal.
        if (beforeEmpty != afterEmpty || valueText(before) != valueText(after))
            return true;
    }
    return false;
}

// Every request of the lot takes the whole header, each value bound as text (an
// empty one as null); it runs inside the save's transaction, before the lot's own
// row statement, so both are written or neither.
void TF_SolicitacaoCompraLote::propagateHeader()
{
    db::Query update(kDataBase);
    update.sql().setText(SolicitacaoCompraLoteSql::propagateHeader());
    for (const char* name : kHeaderFields) {
        // The same name serves for the field and the parameter, so an entry added to kHeaderFields
        // also needs a parameter of that name in the statement.
        const QString value = MainTable().fieldByName(QString::fromLatin1(name)).asString();
        db::Param& param = update.paramByName(QString::fromLatin1(name));
        // An empty text is bound as a typed null, so clearing a header field on the lot clears it
        // on the requests as well.
        if (value.isEmpty()) {
            param.clear();
            param.setDataType(db::FieldType::Text);
        } else {
            param.setAsString(value);
        }
    }
    update.paramByName(QStringLiteral("id_solicitacao_lote"))
        .setAsFloat(MainTable().fieldByName(QStringLiteral("ID_SOLICITACAO_LOTE")).asFloat());
    update.execSql();
}

// ------------------------------------------------------------------ painting

void TF_SolicitacaoCompraLote::cxGridPrincipalDBBandedTableView1CustomDrawCell(grid::CustomDrawCellEvent& event)
{
    // While the row is being edited or inserted, the cells keep the grid's default colours.
    if (isEditing(MainTable()))
        return;
    // The values come from the event and not from the table, because the row being painted is in
    // general not the table's current one.
    SituationColour::Row row;
    row.aprovado = valueText(event.value(QStringLiteral("APROVADO")));
    row.numeroProcesso = SituationColour::number(event.value(QStringLiteral("NUMERO_PROCESSO")));
    row.ordemCompra = SituationColour::number(event.value(QStringLiteral("ORDEM_COMPRA")));
    const QVariant baixa = event.value(QStringLiteral("DATA_BAIXA"));
    row.baixada = baixa.isValid() && !baixa.isNull();
    // The situation is worked out from the collected values together with the write-off setting,
    // then turned into a colour from the same source that coloured the filter boxes.
    event.textColor = SituationColour::colourOf(SituationColour::situationOf(row, utiliza_baixa));
    // Selection is applied last and replaces the situation colour: white text on the selection
    // background stays readable whatever the situation.
    if (event.isSelected()) {
        event.textColor = Qt::white;
        event.background = SituationColour::selectionBackground();
    }
}
