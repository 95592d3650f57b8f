/*
 * Runs a modal lookup over a select supplied by the caller and hands back the chosen row or the
 * keys of the ticked rows. Open reads parametrosPesquisa, wraps the select as a derived table,
 * maps its fields onto the fixed grid columns and shows the dialog, whose show event runs the
 * first search. A search rebuilds the base SQL, adds its conditions and reopens m_query; the row
 * count then decides whether the dialog accepts, stays open or stops the calling handler with
 * db::SilentAbort. The parameters serve one call: they must be filled before Open and are reset
 * when it ends.
 */
#include "framework/TF_PesquisaGlobal5Report.h"

#include "framework/GridExportCommand.h"

#include "db/DataSource.h"
#include "db/Field.h"
#include "db/Param.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/UpdateSql.h"
#include "framework/TF_PesquisaGlobal5.h"
#include "framework/TitleSort.h"
#include "framework/ToolBarFrame.h"
#include "grid/Column.h"
#include "grid/CustomDrawCellEvent.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/BusyCursor.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/Edit.h"
#include "ui/MenuItem.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

#include "framework/QueryCloser.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Field names are converted to upper case before they are compared with this text, so it must stay
// in upper case.
const QString kSel = QStringLiteral("SEL");

} // namespace

// The query comes first because the data source is built on its raw pointer. Among the set-up
// calls, createControls must run before createMenus, which attaches menus to the grid and the
// search text, and bindHandlers must follow both because it assigns callbacks on the controls and
// menu items they create.
TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent, const QString& name)
    : ui::Form(parent, name)
    , m_query(std::make_unique<db::Query>(QStringLiteral("Data_Base")))
    , m_updQuery(std::make_unique<db::UpdateSql>())
    , m_dataSource(std::make_unique<db::DataSource>(m_query.get()))
{
    setCaption(QStringLiteral("Pesquisa "));
    // Ticks are posted to rows of a wrapped select, so the edits are cached instead of going to
    // the database with each post.
    m_query->setCachedUpdates(true);
    m_query->setUpdateObject(m_updQuery.get());
    createControls();
    createMenus();
    createTranslations();
    bindHandlers();
    resize(526, 380 + 60);
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

// Lays out the toolbar, the search row, the grid and the tick buttons from top to bottom. The
// initial check states are set while no handler is bound yet, so they start no search.
void TF_PesquisaGlobal5Report::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    framework::ToolBarFrame frame(this, QStringLiteral("ToolBar2"));
    B_OK = frame.addButton(QStringLiteral("B_OK"), QStringLiteral("&OK"), {}, QStyle::SP_DialogOkButton);
    B_Cancela = frame.addButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {}, QStyle::SP_DialogCancelButton);
    B_Localiza = frame.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                 QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    layout->addWidget(frame.panel());

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    // B_LocalizaClick compares the current text of this box with the same list, so the names must
    // not be altered or translated here.
    ComboBox2->addItems(TF_PesquisaGlobal5::operatorNames());
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    RadioMaiuscula = new ui::RadioButton(Panel1, QStringLiteral("RadioMaiuscula"), QStringLiteral("&Maiúsculas"));
    RadioMinuscula = new ui::RadioButton(Panel1, QStringLiteral("RadioMinuscula"), QStringLiteral("Mi&núsculas"));
    RadioIdentico = new ui::RadioButton(Panel1, QStringLiteral("RadioIdentico"), QStringLiteral("&Idêntico"));
    RadioMaiuscula->setChecked(true);
    pnlAtivo = new ui::Panel(Panel1, QStringLiteral("pnlAtivo"));
    auto* active = new QVBoxLayout(pnlAtivo);
    chkAtivos = new ui::CheckBox(pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
    chkAtivos->setChecked(true);
    chkInativos = new ui::CheckBox(pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    auto* cases = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(RadioMaiuscula), static_cast<QWidget*>(RadioMinuscula),
                       static_cast<QWidget*>(RadioIdentico)})
        cases->addWidget(w);
    row->addWidget(ComboBox1);
    row->addWidget(ComboBox2);
    row->addWidget(Word_Search, 1);
    row->addLayout(cases);
    row->addWidget(pnlAtivo);
    layout->addWidget(Panel1);

    cxGrid1DBTableView1 = new grid::TableView(this, QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setDataSource(m_dataSource.get());
    // Column 0 holds the tick. Its checked and unchecked values, 1 and 0, are the ones setTicks
    // writes and result tests.
    grid::Column& tick = cxGrid1DBTableView1->addColumn(QString(), QString(), 41);
    tick.setName(QStringLiteral("grdColunSelecionado"));
    tick.setCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    // Posts a tick as soon as it is clicked, without waiting for the user to leave the row.
    tick.setImmediatePost(true);
    // The nine data columns start without a field; prepareColumns binds them on each Open. Their
    // names run one ahead of the index: i = 1 gives Column2 and i = 9 gives Column10.
    for (int i = 1; i <= 9; ++i) {
        grid::Column& c = cxGrid1DBTableView1->addColumn(QString(), QString(), 100);
        c.setName(QStringLiteral("cxGrid1DBTableView1Column%1").arg(i + 1));
        c.setReadOnly(true);
    }
    cxGrid1DBTableView1->column(1).setMinWidth(50);
    // This is index 10, kept hidden: it binds the active flag to the grid so that the draw handler
    // can colour a row by it without the user seeing the column.
    grid::Column& flag = cxGrid1DBTableView1->addColumn(QString(), QString(), 40);
    flag.setName(QStringLiteral("grdAtivo"));
    flag.setVisible(false);
    layout->addWidget(cxGrid1DBTableView1, 1);

    pnlMultiplasSelecao = new ui::Panel(this, QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(31);
    auto* ticks = new QHBoxLayout(pnlMultiplasSelecao);
    ticks->setContentsMargins(2, 2, 2, 2);
    // Each entry holds the address of a member pointer, so the loop both creates the button and
    // stores it in its member. Captions and hints go through fromUtf8 because some hold non-ASCII
    // characters such as ±, while the names are plain ASCII.
    const struct {
        ui::SpeedButton** button;
        const char* name;
        const char* caption;
        const char* hint;
    } buttons[] = {{&b_SelecionarTodos, "b_SelecionarTodos", "+", "Selecionar Todos"},
                   {&b_DesmarcarTodos, "b_DesmarcarTodos", "-", "Desmarcar Todos"},
                   {&b_InverterSelecao, "b_InverterSelecao", "±", "Inverter Seleção"}};
    for (const auto& b : buttons) {
        *b.button = new ui::SpeedButton(pnlMultiplasSelecao, QString::fromLatin1(b.name));
        (*b.button)->setText(QString::fromUtf8(b.caption));
        (*b.button)->setToolTip(QString::fromUtf8(b.hint));
        (*b.button)->setFixedSize(28, 27);
        ticks->addWidget(*b.button);
    }
    ticks->addStretch(1);
    layout->addWidget(pnlMultiplasSelecao);
}

// The shortcuts of the word-search lookup: the search text's own menu comes
// before the form's, so Enter there searches instead of accepting.
void TF_PesquisaGlobal5Report::createMenus()
{
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 = PopupMenu1->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QKeySequence(Qt::Key_F3));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    N1->setSeparator(true);
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    ui::setPopupMenu(cxGrid1DBTableView1, PopupMenu1);
    framework::GridExportCommand::addToContextMenu(*cxGrid1DBTableView1);

    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 = PopupMenu2->addItem(QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_Return));
    ui::setPopupMenu(Word_Search, PopupMenu2);
}

// Each list gives Portuguese, Spanish and English, in that order. Entries refer to controls and
// menu items by the object names given in createControls and createMenus, so a rename there must
// be repeated here. The entry with the empty name carries the form's own caption.
void TF_PesquisaGlobal5Report::createTranslations()
{
    siLang_F_PesquisaGlobal5Report = new lang::LangComponent(this, QStringLiteral("siLang_F_PesquisaGlobal5Report"));
    auto& t = *siLang_F_PesquisaGlobal5Report;
    t.addCaption(QString(), {QStringLiteral("Pesquisa "), QStringLiteral("Búsqueda "), QStringLiteral("Search ")});
    t.addCaption(QStringLiteral("B_OK"), {QStringLiteral("&OK"), QStringLiteral("&OK"), QStringLiteral("&OK")});
    t.addCaption(QStringLiteral("B_Cancela"), {QStringLiteral("&Cancela"), QStringLiteral("&Cancela"), QStringLiteral("&Cancel")});
    t.addCaption(QStringLiteral("B_Localiza"), {QStringLiteral("&Localizar"), QStringLiteral("&Localizar"), QStringLiteral("&Find")});
    t.addHint(QStringLiteral("B_Localiza"), {QStringLiteral("Localiza um registro"), QStringLiteral("Localiza un registro"),
                                             QStringLiteral("Finds a record")});
    t.addCaption(QStringLiteral("RadioMaiuscula"), {QStringLiteral("&Maiúsculas"), QStringLiteral("&Mayúsculas"), QStringLiteral("&Upper case")});
    t.addCaption(QStringLiteral("RadioMinuscula"), {QStringLiteral("Mi&núsculas"), QStringLiteral("Mi&núsculas"), QStringLiteral("&Lower case")});
    t.addCaption(QStringLiteral("RadioIdentico"), {QStringLiteral("&Idêntico"), QStringLiteral("&Idéntico"), QStringLiteral("&As typed")});
    t.addCaption(QStringLiteral("chkAtivos"), {QStringLiteral("Ativos"), QStringLiteral("Activos"), QStringLiteral("Active")});
    t.addCaption(QStringLiteral("chkInativos"), {QStringLiteral("Inativos"), QStringLiteral("Inactivos"), QStringLiteral("Inactive")});
    t.addHint(QStringLiteral("b_SelecionarTodos"), {QStringLiteral("Selecionar Todos"), QStringLiteral("Seleccionar Todos"), QStringLiteral("Select all")});
    t.addHint(QStringLiteral("b_DesmarcarTodos"), {QStringLiteral("Desmarcar Todos"), QStringLiteral("Desmarcar Todos"), QStringLiteral("Clear all")});
    t.addHint(QStringLiteral("b_InverterSelecao"), {QStringLiteral("Inverter Seleção"), QStringLiteral("Invertir Selección"), QStringLiteral("Invert selection")});
    t.addCaption(QStringLiteral("Pesquisar1"), {QStringLiteral("&Localizar"), QStringLiteral("&Localizar"), QStringLiteral("&Find")});
    t.addCaption(QStringLiteral("OK1"), {QStringLiteral("OK"), QStringLiteral("OK"), QStringLiteral("OK")});
    t.addCaption(QStringLiteral("Cancela1"), {QStringLiteral("Cancela"), QStringLiteral("Cancela"), QStringLiteral("Cancel")});
    t.addCaption(QStringLiteral("Localizar1"), {QStringLiteral("Localizar"), QStringLiteral("Localizar"), QStringLiteral("Find")});
    // Belongs to no control: B_LocalizaClick fetches it by this key for its message.
    t.addString(QStringLiteral("Situacao"), {QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                             QStringLiteral("¡Informe una de las situaciones, \"Activo\" o \"Inactivo\"!"),
                                             QStringLiteral("Choose one of the states, \"Active\" or \"Inactive\"!")});
    t.setDispatcher(lang::LangDispatcher::main());
}

// The lambdas call virtual methods, so a derived class can change a step by overriding it, without
// binding again. OK and Cancel have no such method: they just set the modal result that Open later
// receives from showModal.
void TF_PesquisaGlobal5Report::bindHandlers()
{
    onShow = [this](QObject* s) { FormShow(s); };
    onCloseQuery = [this](QObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    B_OK->onClick = [this](QObject*) { setModalResult(ui::mrOk); };
    B_Cancela->onClick = [this](QObject*) { setModalResult(ui::mrCancel); };
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    chkAtivos->onClick = [this](QObject* s) { chkAtivosClick(s); };
    chkInativos->onClick = [this](QObject* s) { chkInativosClick(s); };
    cxGrid1DBTableView1->onDblClick = [this] { cxGrid1DBTableView1DblClick(cxGrid1DBTableView1); };
    cxGrid1DBTableView1->onCustomDrawCell = [this](grid::CustomDrawCellEvent& e) { cxGrid1DBTableView1CustomDrawCell(e); };
    b_SelecionarTodos->onClick = [this](QObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->onClick = [this](QObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->onClick = [this](QObject* s) { b_InverterSelecaoClick(s); };
    OK1->onClick = [this](QObject* s) { OK1Click(s); };
    Cancela1->onClick = [this](QObject* s) { Cancela1Click(s); };
    Pesquisar1->onClick = [this](QObject* s) { Pesquisar1Click(s); };
    Localizar1->onClick = [this](QObject* s) { Localizar1Click(s); };
    Word_Search->onChange = [this](QObject* s) { Word_SearchChange(s); };
    Word_Search->onKeyDown = [this](QObject* s, int& key, Qt::KeyboardModifiers shift) { Word_SearchKeyDown(s, key, shift); };
}

grid::Column& TF_PesquisaGlobal5Report::gridColumn(int index) const
{
    return cxGrid1DBTableView1->column(index);
}

// Opens the caller's select with no search condition. Wrapping it as T lets a search filter on its
// output column names, whatever joins or WHERE it has inside. The marker lines after it give
// B_LocalizaClick a known place for its own WHERE, and starting from this text each time keeps the
// conditions of successive searches from piling up.
void TF_PesquisaGlobal5Report::buildBase()
{
    m_query->close();
    m_query->sql().setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                             QString::fromLatin1(framework::kWhereMarker), QString::fromLatin1(framework::kOrderByMarker)});
    // Declared before opening, so that SEL is an integer field when setTicks and result use it.
    m_query->declareField(kSel, db::FieldType::Integer);
    m_query->open();
}

// A caller cannot tell a cancel from a failure, as both give nullopt. OK on an empty grid is
// different: it gives a list with no entries.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    // Declared outside the try block, so it is destroyed only after the result strings are built
    // or the exception has been handled.
    QueryCloser closer{*m_query};
    try {
        const bool multiple = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multiple);
        gridColumn(0).setVisible(multiple);
        // Any mention of ATIVO in the SQL, in any case, turns the active filter on when the caller
        // names no flag. The select must then also return a column of that name, or prepareColumns
        // aborts and Open returns nothing.
        if (parametrosPesquisa.nomeCampoAtivo.isEmpty() && parametrosPesquisa.Sql.toUpper().contains(QLatin1String("ATIVO")))
            parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!parametrosPesquisa.nomeCampoAtivo.isEmpty());
        // Hiding the boxes does not hide pnlAtivo, so activeRestricted can still hold and the
        // search goes on filtering by their states, which FormShow puts back to active rows only.
        chkAtivos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
        chkInativos->setVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
        // The first search runs as the dialog shows: a word left from an earlier
        // call would search another list and could settle this one unseen.
        Word_Search->clear();
        buildBase();
        prepareColumns();
        const int modal = showModal();
        std::optional<QStringList> out;
        // result still needs the multiple-selection flag and ResultField, so it has to run before
        // the reset below.
        if (modal == ui::mrOk)
            out = result(modal);
        parametrosPesquisa.reset();
        return out;
    } catch (...) {
        parametrosPesquisa.reset();
        return std::nullopt;
    }
}

// Grid positions follow the select list (after the tick in multiple mode);
// the active flag and SEL are no search columns.
void TF_PesquisaGlobal5Report::prepareColumns()
{
    const bool multiple = parametrosPesquisa.utilizaMultiplasSelecao;
    QStringList names = m_query->fieldNames();
    m_activeColumn.clear();
    // The match ignores case, but m_activeColumn keeps the spelling the query reports, since it is
    // later quoted in SQL and compared exactly with the field names.
    for (const QString& n : names) {
        if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && n.toUpper() == parametrosPesquisa.nomeCampoAtivo.toUpper())
            m_activeColumn = n;
    }
    if (!parametrosPesquisa.nomeCampoAtivo.isEmpty() && m_activeColumn.isEmpty())
        throw db::SilentAbort();  // a flag the select does not carry cannot restrict it
    // Set even when empty, so that a flag bound by an earlier call does not linger.
    gridColumn(10).setFieldName(m_activeColumn);
    // In multiple mode the first field lands on the tick column, so SEL should lead the select.
    // For example SEL, CODIGO, NOME, ATIVO gives columns 0, 1, 2 and 10, and 3 to 9 are hidden. In
    // single mode CODIGO, NOME, ATIVO gives 1, 2 and 10.
    int position = multiple ? 0 : 1;
    for (const QString& n : names) {
        // Fields past column 9 get no place in the grid, yet they stay in names and so can still
        // be chosen in ComboBox1 and searched.
        if (n == m_activeColumn || position > 9)
            continue;
        grid::Column& c = gridColumn(position++);
        c.setFieldName(n);
        c.setCaption(multiple && n.toUpper() == kSel ? QString() : n);
        c.setVisible(true);
    }
    // Hides what this select leaves unused, which may still be bound from an earlier call; the
    // loop above shows again the columns it fills.
    for (int i = position; i <= 9; ++i)
        gridColumn(i).setVisible(false);
    gridColumn(0).setVisible(multiple);
    names.removeAll(m_activeColumn);
    names.removeIf([](const QString& n) { return n.toUpper() == kSel; });
    ComboBox1->clear();
    ComboBox1->addItems(names);
    if (names.size() > 3)
        cxGrid1DBTableView1->applyBestFit();
    else
        cxGrid1DBTableView1->setColumnAutoWidth(true);
    // Both defaults count from 1: "2" selects index 1, the second entry. A value that is not a
    // number converts to 0 and gives -1, which is no selection. The lists must already be filled
    // for this to take effect.
    ComboBox1->setCurrentIndex(parametrosPesquisa.DefaultField.toInt() - 1);
    ComboBox2->setCurrentIndex(parametrosPesquisa.DefaultOperator.toInt() - 1);
    Tag = 1;
}

// Takes every field of the current row in query order, including SEL, the active flag and fields
// that found no grid column, so the caller can index the list by select position.
QStringList TF_PesquisaGlobal5Report::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_query->fieldCount(); ++i)
        texts << m_query->field(i).asString();
    return texts;
}

// The shape of the list depends on the row count as well as on the mode. In multiple mode a lone
// row comes back whole, ticked or not: SEL 0, code 7, name Bolt gives "0", "7", "Bolt". With more
// rows it is one text per ticked row, and no ticks gives an empty list.
QStringList TF_PesquisaGlobal5Report::result(int /*modalResult*/)
{
    m_query->checkBrowseMode();
    if (!parametrosPesquisa.utilizaMultiplasSelecao || m_query->recordCount() == 1)
        return m_query->isEmpty() ? QStringList() : rowTexts();
    const int sel = m_query->fieldByName(kSel).index();
    // Used as it stands, whereas DefaultField has one subtracted; text that is not a number means
    // 0.
    const int column = parametrosPesquisa.ResultField.toInt();
    QStringList keys;
    // Rows are numbered from 1. The loop covers the rows of the latest search alone, so rows
    // filtered out by it add no key.
    for (int r = 1; r <= m_query->recordCount(); ++r) {
        if (m_query->valueAt(r, sel).toInt() == 1)
            keys << m_query->displayTextAt(r, column);
    }
    return keys;
}

void TF_PesquisaGlobal5Report::FormShow(QObject* /*Sender*/)
{
    Word_Search->setFocus();
    Word_Search->selectAll();
    // A search that stops on several rows ends quietly, as it would for a click:
    // the dialog shows them.
    try {
        // The boxes keep their state between calls, so they are brought back to active rows only.
        // A box that had to change runs its own search, and if that one stops on several rows the
        // steps after it are skipped.
        if (chkInativos->isChecked()) {
            chkInativos->setChecked(false);
            chkInativosClick(chkInativos);
        }
        if (!chkAtivos->isChecked()) {
            chkAtivos->setChecked(true);
            chkAtivosClick(chkAtivos);
        }
        // Called directly and not through the button, because Word_SearchChange disables the
        // button while the text is empty, as it is at this point. If the search finds a single
        // row, the dialog is accepted with no action by the user.
        B_LocalizaClick(B_Localiza);
    } catch (const db::SilentAbort&) {
    }
}

// On OK the parameters are left alone, because Open still has to build the result from them after
// the dialog closes.
void TF_PesquisaGlobal5Report::FormCloseQuery(QObject* /*Sender*/, bool& /*CanClose*/)
{
    if (modalResult() != ui::mrOk)
        parametrosPesquisa.reset();
}

// Tests isHidden and not isVisible: in Qt a child of a window that is not yet shown is not
// visible, though nobody hid it, and the first search runs during the show event.
bool TF_PesquisaGlobal5Report::activeRestricted() const
{
    return !pnlAtivo->isHidden() && !m_activeColumn.isEmpty();
}

// Ends in one of three ways that callers depend on: a plain return when nothing is found or the
// search cannot run, acceptance of the dialog for a single row, and SilentAbort for several rows,
// which also stops the code that called it.
void TF_PesquisaGlobal5Report::B_LocalizaClick(QObject* /*Sender*/)
{
    if (activeRestricted() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::messageDlg(siLang_F_PesquisaGlobal5Report->text(QStringLiteral("Situacao")), ui::MsgDlgType::Information,
                       ui::MsgDlgBtn::Ok);
        return;
    }
    // The unfiltered rows are loaded before the conditions are added, so leaving early below shows
    // the whole list.
    buildBase();
    {
        // The inner block limits the busy cursor to building and running the query; it is gone
        // before the dialog is accepted or the abort is thrown.
        ui::BusyCursor busy;
        QStringList lines = m_query->sql().lines();
        // Takes the last match, because the caller's own SQL stands earlier in the text and might
        // hold the same marker.
        const int w = framework::lastLineContaining(lines, QString::fromLatin1(framework::kWhereMarker));
        const QString column = framework::quotedIdentifier(ComboBox1->currentText());
        const QString op = ComboBox2->currentText();
        QString value = Word_Search->text();
        QString expression = column;
        // Column and value must be converted alike or they would not meet: typing abc with upper
        // case chosen compares Upper(column) with ABC. With neither of these two options, both
        // sides stay as they are.
        if (RadioMaiuscula->isChecked()) {
            value = value.toUpper();
            expression = QStringLiteral("Upper(%1)").arg(column);
        } else if (RadioMinuscula->isChecked()) {
            value = value.toLower();
            expression = QStringLiteral("Lower(%1)").arg(column);
        }
        // These three names become LIKE, and ValorPredicado shapes the value for them. Any other
        // name is put into the SQL as the operator itself, so one outside the known list, such as
        // the empty text of a box with no selection, ends the search here.
        const bool like = op == QLatin1String("Contendo") || op == QLatin1String("Iniciado") || op == QLatin1String("Finalizado");
        if (!like && !TF_PesquisaGlobal5::operatorNames().contains(op))
            return;
        const QString param = QLatin1Char(':') + QLatin1String(kSearchParam);
        // Goes directly below the marker. Searching NOME with Contendo and upper case gives WHERE
        // Upper(NOME) LIKE :pPesquisa, with NOME quoted.
        lines.insert(w + 1, QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + (like ? QStringLiteral("LIKE") : op)
                                + QLatin1Char(' ') + param);
        if (activeRestricted()) {
            const QString flag = framework::quotedIdentifier(m_activeColumn);
            const bool on = chkAtivos->isChecked();
            const bool off = chkInativos->isChecked();
            // One box ticked compares the flag with 1 or 0; both ticked adds an empty line.
            // Neither ticked was turned away at the top. A null flag equals neither value in SQL,
            // so such rows appear only when both are ticked.
            lines << (on && !off ? QStringLiteral(" AND %1 = 1 ").arg(flag)
                      : off && !on ? QStringLiteral(" AND %1 = 0 ").arg(flag)
                                   : QString());
        }
        m_query->close();
        m_query->sql().setLines(lines);
        // Bound after setLines, since the parameter exists only in the new text.
        m_query->paramByName(QLatin1String(kSearchParam)).setAsString(TF_PesquisaGlobal5::ValorPredicado(op, value));
        m_query->open();
    }
    if (m_query->isEmpty())
        return;
    if (m_query->recordCount() == 1) {
        // Going through the button gives the same acceptance as a click by the user.
        B_OK->performClick();
        return;
    }
    m_query->first();
    // Keeps the calling handler from going on: Localizar1Click, for one, then does not move the
    // focus away from the search text.
    throw db::SilentAbort();
}

// Changing the box searches again at once with the current word. The abort for several rows passes
// through here to whoever raised the click.
void TF_PesquisaGlobal5Report::chkAtivosClick(QObject* Sender)
{
    B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::chkInativosClick(QObject* Sender)
{
    B_LocalizaClick(Sender);
}

// Double-click accepts the current row. In multiple mode it ticks that row without unticking
// others: with rows 2 and 5 ticked, a double-click on row 7 returns three keys. The post must
// precede the OK click, because result reads the ticks.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(QObject* /*Sender*/)
{
    if (m_query->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        m_query->edit();
        m_query->fieldByName(kSel).setAsInteger(1);
        m_query->post();
    }
    B_OK->performClick();
}

// The selection colours win over the inactive colour, so a selected inactive row is white on blue,
// not red.
void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(grid::CustomDrawCellEvent& ACanvas)
{
    if (ACanvas.isSelected()) {
        ACanvas.textColor = Qt::white;
        ACanvas.background = QColor(10, 36, 106);
        return;
    }
    // Any flag text other than 1 counts as inactive, an empty one included.
    const bool inactive = activeRestricted() && ACanvas.displayText(m_activeColumn) != QLatin1String("1");
    ACanvas.textColor = inactive ? Qt::red : Qt::black;
}

// Walks the rows of the current search and posts each one, so rows filtered out by it are not
// touched.
void TF_PesquisaGlobal5Report::setTicks(int mode)
{
    if (m_query->isEmpty())
        return;
    // Taken before the loop moves the cursor, so the user ends on the row where they started.
    const db::Bookmark current = m_query->bookmark();
    for (m_query->first(); !m_query->eof(); m_query->next()) {
        m_query->edit();
        db::Field& sel = m_query->fieldByName(kSel);
        // A negative mode inverts: 1 becomes 0 and every other value becomes 1. Otherwise the mode
        // itself is the value written.
        sel.setAsInteger(mode < 0 ? (sel.asInteger() == 1 ? 0 : 1) : mode);
        m_query->post();
    }
    m_query->gotoBookmark(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(QObject* /*Sender*/)
{
    setTicks(1);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(QObject* /*Sender*/)
{
    setTicks(0);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(QObject* /*Sender*/)
{
    setTicks(-1);
}

// The menu items press the buttons instead of repeating their work, so a change to a button's
// handler reaches both.
void TF_PesquisaGlobal5Report::OK1Click(QObject* /*Sender*/)
{
    B_OK->performClick();
}

void TF_PesquisaGlobal5Report::Cancela1Click(QObject* /*Sender*/)
{
    B_Cancela->performClick();
}

void TF_PesquisaGlobal5Report::Pesquisar1Click(QObject* /*Sender*/)
{
    B_Localiza->performClick();
}

// A search that stops on several rows ends the command there, so the focus
// stays in the search text; one that finds none moves on to the grid.
void TF_PesquisaGlobal5Report::Localizar1Click(QObject* /*Sender*/)
{
    B_Localiza->performClick();
    cxGrid1DBTableView1->setFocus();
}

// An empty word blocks just the button; the check boxes and FormShow call the search directly and
// can still list rows with no word.
void TF_PesquisaGlobal5Report::Word_SearchChange(QObject* /*Sender*/)
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// The search menu's shortcut is Key_Return alone, while Qt reports the keypad's key as Key_Enter;
// this handler covers both, without moving the focus to the grid.
void TF_PesquisaGlobal5Report::Word_SearchKeyDown(QObject* /*Sender*/, int& Key, Qt::KeyboardModifiers /*Shift*/)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        B_Localiza->performClick();
}
