// The lot list's widgets and data sets: the filter panel, the situation boxes,
// the banded grid, bound to their handlers. What the screen does with them is in
// TF_SolicitacaoCompraLote.cpp.
#include "purchasing/lotlist/TF_SolicitacaoCompraLote.h"

#include "purchasing/request/TF_Detalhe_Solicitacao_Compra_Usuario.h"

#include "purchasing/lotlist/LotListColumns.h"
#include "purchasing/common/SituationColour.h"
#include "purchasing/common/RequestRowSql.h"
#include "purchasing/lotlist/SolicitacaoCompraLoteSql.h"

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

namespace {

// The three queries made in createDataSets open on this one connection name. MainTable belongs to
// the base form and is not given it here.
const QString kDataBase = QStringLiteral("Data_Base");

// Tints a box's caption only. Both text roles are set, so the colour holds whichever of the two
// the style paints the caption with.
void setColour(QWidget* widget, const QColor& colour)
{
    // The palette is copied, changed and set back, because the widget hands out its own as
    // read-only. The other roles keep their values.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// A single request opens in its own form, created for the one command with the
// list's origin marker and released in every outcome; a failure goes on to the list.
void runRequestForm(db::Query& request, RequestCommand command)
{
    std::unique_ptr<TF_Detalhe_Solicitacao_Compra_Usuario, ui::Form::Deleter> form(
        ui::Form::create<TF_Detalhe_Solicitacao_Compra_Usuario>());
    // The marker is set before the command runs, so that AlteraRegistro and ExcluiRegistro both
    // find it on the form.
    form->vOrigem = QStringLiteral("P");
    // Every value other than Open takes the delete branch, so a value added to RequestCommand
    // needs a branch of its own here.
    if (command == RequestCommand::Open)
        form->AlteraRegistro(request);
    else
        form->ExcluiRegistro(request);
}

} // namespace

// The steps build on each other. The data sets come first, the filter panel is laid out above the
// grid, and the translations need both, since applyLanguage runs at their end. runRequestForm is
// handed to requestForm, which keeps the launcher free of the form's own type.
TF_SolicitacaoCompraLote::TF_SolicitacaoCompraLote(QWidget* parent)
    : TF_EntryGrid5(parent, QStringLiteral("F_SolicitacaoCompraLote")), requestForm(runRequestForm)
{
    setCaption(QStringLiteral("Solicitação de Compra"));
    createDataSets();
    createFilterPanel();
    createGrid();
    createTranslations();
    // Bound last, so nothing done while building, such as ticking the situation boxes, can reach a
    // handler and start a search on a half-made window.
    bindHandlers();
    B_Filtro->hide();
    B_Print->hide();
    B_Pesquisa_Principal->setEnabled(false);
    resize(1180, 680);
    // A modeless screen is only hidden when the user closes it; the module's
    // application object frees it at unload.
    onClose = [this](QObject* sender, CloseAction& action) {
        // The base handling runs first and may choose an action of its own; the next line then
        // replaces it with Hide.
        FormClose(sender, action);
        action = CloseAction::Hide;
    };
}

// Defaulted here and not in the header, because the header only forward-declares db::Query and
// db::UpdateSql, and unique_ptr needs the complete types to delete them.
TF_SolicitacaoCompraLote::~TF_SolicitacaoCompraLote() = default;

// Gives each data set its statement and field types without opening any of them. MainTable and its
// update object come from the base form; the other three queries are owned by this window.
void TF_SolicitacaoCompraLote::createDataSets()
{
    MainTable().sql().setLines(SolicitacaoCompraLoteSql::mainTable());
    SolicitacaoCompraLoteSql::declareMainTableFields(MainTable());
    SolicitacaoCompraLoteSql::setLotStatements(UPD_MainTable());

    m_empresa = std::make_unique<db::Query>(kDataBase);
    m_empresa->sql().setText(SolicitacaoCompraLoteSql::empresa());
    m_empresa->declareField(QStringLiteral("RAZAO_SOCIAL"), db::FieldType::Text);

    m_relacionada = std::make_unique<db::Query>(kDataBase);
    m_relacionada->sql().setText(SolicitacaoCompraLoteSql::solicitacaoRelacionada());
    SolicitacaoCompraLoteSql::declareSolicitacaoRelacionadaFields(*m_relacionada);

    m_padrao = std::make_unique<db::Query>(kDataBase);
    m_padrao->sql().setText(SolicitacaoCompraLoteSql::solicitacaoCompraPadrao());
    m_updPadrao = std::make_unique<db::UpdateSql>();
    // The update object gets its statements before the query is pointed at it. The query receives
    // a bare pointer, so ownership stays with m_updPadrao.
    RequestRowSql::setRequestStatements(*m_updPadrao);
    m_padrao->setCachedUpdates(true);
    m_padrao->setUpdateObject(m_updPadrao.get());
}

// Lays the filter out as one row, from left to right in the order of the addWidget calls. The
// widgets are children of pnlFiltro and are freed with it, so the raw pointers in the class own
// nothing.
void TF_SolicitacaoCompraLote::createFilterPanel()
{
    pnlFiltro = new ui::Panel(clientArea(), QStringLiteral("pnlFiltro"));
    auto* row = new QHBoxLayout(pnlFiltro);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    lblEmpresa = new ui::Label(pnlFiltro, QStringLiteral("lblEmpresa"), QStringLiteral("Empresa"));
    DBComboBoxEmpresa = new ui::ComboBox(pnlFiltro, QStringLiteral("DBComboBoxEmpresa"));
    DBComboBoxEmpresa->setMinimumContentsLength(20);
    // With this policy the combo's width follows the 20 characters set above and not its longest
    // entry, so a long company name cannot push the dates and boxes out of the row.
    DBComboBoxEmpresa->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblPeriodo = new ui::Label(pnlFiltro, QStringLiteral("lblPeriodo"), QStringLiteral("Período"));
    edtDataInicial = new ui::DateEdit(pnlFiltro, QStringLiteral("edtDataInicial"));
    lblAte = new ui::Label(pnlFiltro, QStringLiteral("lblAte"), QStringLiteral("a"));
    edtDataFinal = new ui::DateEdit(pnlFiltro, QStringLiteral("edtDataFinal"));
    // The sample text has 11 characters, one digit more than a dd/mm/yyyy date, and 16 pixels are
    // added to it. Measuring it with the edit's own font keeps the width right when the font
    // changes.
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
    // Has to run after pnlFiltro exists and before the next line, because it creates the
    // grpSituacao that is added there.
    createSituationBoxes();
    row->addWidget(grpSituacao);
    // The stretch takes the spare width, so the filters stay together on the left when the window
    // grows.
    row->addStretch(1);
    clientLayout()->addWidget(pnlFiltro);
}

// Creates the boxes with their starting state: awaiting, approved and in purchasing are ticked,
// the other three are not. The caption colours come from SituationColour, so a change there shows
// here too.
void TF_SolicitacaoCompraLote::createSituationBoxes()
{
    grpSituacao = new ui::GroupBox(pnlFiltro, QStringLiteral("grpSituacao"), QStringLiteral("Situação"));
    auto* boxes = new QHBoxLayout(grpSituacao);
    boxes->setContentsMargins(6, 2, 6, 4);
    boxes->setSpacing(4);
    // The name given here is also the key under which createTranslations registers the caption, so
    // the two must be renamed together. Captions are read as UTF-8 because they hold accented
    // letters; the names are plain ASCII.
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

// The view is read-only, as lots and requests are edited in their own screens. Its stretch of 1
// gives it all the height the filter panel leaves, and setMainView makes it the view the base form
// works with.
void TF_SolicitacaoCompraLote::createGrid()
{
    cxGridPrincipalDBBandedTableView1 =
        new grid::BandedTableView(clientArea(), QStringLiteral("cxGridPrincipalDBBandedTableView1"));
    cxGridPrincipalDBBandedTableView1->setReadOnly(true);
    LotListColumns::build(*cxGridPrincipalDBBandedTableView1);
    clientLayout()->addWidget(cxGridPrincipalDBBandedTableView1, 1);
    setMainView(cxGridPrincipalDBBandedTableView1);
}

// Each list holds Portuguese, Spanish and English, in that order. Captions are keyed by component
// name, while the IDS_ strings are messages and entries the code looks up by key.
void TF_SolicitacaoCompraLote::createTranslations()
{
    siLang_F_SolicitacaoCompraLote = new lang::LangComponent(this, QStringLiteral("siLang_F_SolicitacaoCompraLote"));
    lang::LangComponent& t = *siLang_F_SolicitacaoCompraLote;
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
    // The %1 is a place for the lot number and has to stay in all three texts, as it does in the
    // request and date messages below.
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
    // There may be no main dispatcher, which is why the connection below is guarded.
    lang::LangDispatcher* dispatcher = lang::LangDispatcher::main();
    t.setDispatcher(dispatcher);
    // The grid's bands and columns and the combo's first entry are no components
    // the translation component can reach: they follow the dispatcher here.
    if (dispatcher)
        connect(dispatcher, &lang::LangDispatcher::activeLanguageChanged, this,
                [this](int language) { applyLanguage(language); });
    // The signal reports later changes only, so the language already in force is applied once
    // here. This also covers the case without a dispatcher.
    applyLanguage(t.language());
}

// Each lambda calls a virtual method through this window, so an override in a derived class is the
// one that runs.
void TF_SolicitacaoCompraLote::bindHandlers()
{
    // In spite of the method's name, it runs on the combo's change event and not on the closing of
    // its list.
    DBComboBoxEmpresa->onChange = [this](QObject* s) { DBComboBoxEmpresaCloseUp(s); };
    edtDataInicial->onExit = [this](QObject* s) { edtDataInicialExit(s); };
    edtDataFinal->onExit = [this](QObject* s) { edtDataFinalExit(s); };
    // All six boxes share the search handler, so each click on a box searches at once with the new
    // set of situations.
    for (ui::CheckBox* box : {chkAguardaAprovacao, chkAprovadas, chkNaoAprovadas, chkEmCompras, chkCompradas, chkIncompletas})
        box->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    // The table's events pass the query, which is dropped here because the methods take no
    // argument. beforePost runs ahead of the save, which lets MainTableBeforePost check and
    // complete the lot's row first.
    MainTable().afterScroll = [this](db::Query&) { MainTableAfterScroll(); };
    MainTable().afterInsert = [this](db::Query&) { MainTableAfterInsert(); };
    MainTable().beforePost = [this](db::Query&) { MainTableBeforePost(); };
    cxGridPrincipalDBBandedTableView1->onCustomDrawCell = [this](grid::CustomDrawCellEvent& e) {
        cxGridPrincipalDBBandedTableView1CustomDrawCell(e);
    };
}
