/*
 * Builds and runs the base of a list screen: it owns the list query, the stored filter criteria,
 * the tool bar, the popup menu and their texts in three languages. The constructor creates these
 * parts and binds lambdas to the events; the list itself opens only when the form is shown, after
 * the user's rights are read. Menu items, shortcuts and the grid's double click go through the
 * matching button, so the button's state decides whether a command runs. That state is recomputed
 * from the rows and the rights whenever the list opens, posts, deletes or is otherwise reported as
 * changed. Sorting rewrites the tail of the query's SQL and opens it again, while filtering passes
 * the criteria to a dialog and keeps them once accepted.
 */
#include "framework/TF_EntryGrid5.h"

#include "db/DataSource.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/DataSetWatch.h"
#include "framework/DetailOperations.h"
#include "framework/EnterRule.h"
#include "framework/GridExportCommand.h"
#include "framework/GridExportTexts.h"
#include "framework/ToolBarFrame.h"
#include "framework/TF_FiltroGlobal2.h"
#include "framework/TF_Listagem5.h"
#include "report/Label.h"
#include "framework/TitleSort.h"
#include "framework/UserRights.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "ui/Application.h"
#include "ui/Bevel.h"
#include "ui/BusyCursor.h"
#include "ui/MenuItem.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"
#include "ui/ToolButton.h"

#include <QVBoxLayout>

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// An empty in-memory table of filter criteria: five blank text columns.
const QString kCriteriaSql = QStringLiteral(
    "SELECT rpad(' ', 2) conector, rpad(' ', 30) campo, rpad(' ', 15) operador, rpad(' ', 40) valor1, "
    "rpad(' ', 40) valor2 FROM dual WHERE 1 = 0");

} // namespace

// The order of the calls matters: the layout needs Template_Panel1 from createToolBar, and
// bindHandlers dereferences the query, the data source, the buttons and the menu items, so it
// comes after all of them exist.
TF_EntryGrid5::TF_EntryGrid5(QWidget* parent, const QString& name)
    : ui::Form(parent, name)
{
    setCaption(QStringLiteral("EntryGrid5"));
    createDataSets();
    createToolBar();
    m_client = framework::layOutUnderToolBar(*this, Template_Panel1);
    m_client.layout->setContentsMargins(0, 0, 0, 0);
    createMenus();
    createTranslations();
    bindHandlers();
    // The bar's height is added to the 323, so a taller bar does not take room from the grid: a
    // size hint of 40 gives a form 363 high.
    resize(619, 323 + Template_Panel1->sizeHint().height());
}

// Defaulted here and not in the header, because the header only forward-declares the classes held
// by unique_ptr and deleting them needs their full definitions. Members go in reverse order of
// declaration, so the command-state watch is gone before the data source it was built on.
TF_EntryGrid5::~TF_EntryGrid5() = default;

// Only the wiring of the list query is set here; its SQL stays unset, for the derived screen to
// fill in before FormShow opens it. The update objects are handed over as raw pointers and stay
// owned by this form.
void TF_EntryGrid5::createDataSets()
{
    m_mainTable = std::make_unique<db::Query>(kDataBase);
    m_updMainTable = std::make_unique<db::UpdateSql>();
    // Edits are held in the query's cache, and the update object attached next carries the
    // statements for applying them.
    m_mainTable->setCachedUpdates(true);
    m_mainTable->setUpdateObject(m_updMainTable.get());
    m_dsMainTable = std::make_unique<db::DataSource>(m_mainTable.get());

    // The criteria rows live only in the cache: the statements are comments that
    // make the rows editable and are never applied.
    m_criterio = std::make_unique<db::Query>(kDataBase);
    m_criterio->sql().setText(kCriteriaSql);
    m_updCriterio = std::make_unique<db::UpdateSql>();
    m_updCriterio->modifySql().setText(QStringLiteral("/* inserido para permitir alterar */"));
    m_updCriterio->insertSql().setText(QStringLiteral("/* inserido para permitir inserir */"));
    m_updCriterio->deleteSql().setText(QStringLiteral("/* inserido para permitir excluir */"));
    m_criterio->setCachedUpdates(true);
    m_criterio->setUpdateObject(m_updCriterio.get());
}

// The tool-bar frame sits in Template_Panel1, as in the form description.
void TF_EntryGrid5::createToolBar()
{
    Template_Panel1 = new ui::Panel(this, QStringLiteral("Template_Panel1"));
    auto* frameLayout = new QVBoxLayout(Template_Panel1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    // The frame is a local helper: the widgets it builds outlive it and are reached afterwards
    // through the member pointers set below.
    framework::ToolBarFrame frame(Template_Panel1);
    frameLayout->addWidget(frame.panel());
    Panel_ToolBar = frame.panel();
    Panel_TopToolBar = frame.topMargin();
    ToolBar1 = frame.toolBar();
    Bevel_Panel = frame.bevel();

    Template_Separator1 = frame.addSeparator(QStringLiteral("Template_Separator1"), ui::ToolButton::Style::Separator);
    B_Novo = frame.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"),
                             QStyle::SP_FileIcon);
    B_Altera = frame.addButton(QStringLiteral("B_Altera"), QStringLiteral("&Altera"),
                               QStringLiteral("Altera o registro corrente"), QStyle::SP_FileDialogDetailedView);
    B_Exclui = frame.addButton(QStringLiteral("B_Exclui"), QStringLiteral("&Exclui"),
                               QStringLiteral("Exclui o registro corrente"), QStyle::SP_TrashIcon);
    Template_Separator2 = frame.addSeparator(QStringLiteral("Template_Separator2"), ui::ToolButton::Style::Divider);
    B_Localiza = frame.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localiza"),
                                 QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    B_Pesquisa_Principal = frame.addButton(QStringLiteral("B_Pesquisa_Principal"), QStringLiteral("&Pesquisa"),
                                           QStringLiteral("Localiza um registro"), QStyle::SP_FileDialogContentsView);
    // Starts hidden, and bindHandlers gives it no click handler: a screen that shows it must also
    // assign its onClick.
    B_Pesquisa_Principal->hide();
    B_Filtro = frame.addButton(QStringLiteral("B_Filtro"), QStringLiteral("&Filtro"), QStringLiteral("Filtra os dados"),
                               QStyle::SP_FileDialogListView);
    B_Print = frame.addButton(QStringLiteral("B_Print"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprime relatório de conferência"), QStyle::SP_DialogSaveButton);
    // The texts come from the shared export texts, where language 1 is Portuguese, so the button
    // starts in the same language as its neighbours.
    B_Exporta = frame.addButton(QStringLiteral("B_Exporta"),
                                framework::gridExportText(framework::GridExportText::Command, 1),
                                framework::gridExportText(framework::GridExportText::Hint, 1),
                                QStyle::SP_ArrowDown);
    Template_Separator3 = frame.addSeparator(QStringLiteral("Template_Separator3"), ui::ToolButton::Style::Divider);
    B_Sair = frame.addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"),
                             QStyle::SP_DialogCloseButton);
}

void TF_EntryGrid5::createMenus()
{
    // Each command item carries the shortcut of its command. An item holds no logic of its own:
    // its click is forwarded to the button, and Ativa_Desativa_Botoes keeps its enabled state in
    // step.
    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert));
    Altera1 = PopupMenu1->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                                  QKeySequence(Qt::ALT | Qt::Key_Return));
    Exclui1 = PopupMenu1->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    N1 = PopupMenu1->addItem(QStringLiteral("N1"), QStringLiteral("-"));
    N1->setSeparator(true);
    Filtro1 = PopupMenu1->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F));
    Imprime1 = PopupMenu1->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                   QKeySequence(Qt::CTRL | Qt::Key_P));
    Exporta1 = PopupMenu1->addItem(QStringLiteral("Exporta1"),
                                   framework::gridExportText(framework::GridExportText::Command, 1),
                                   QKeySequence(Qt::CTRL | Qt::Key_E));
    N2 = PopupMenu1->addItem(QStringLiteral("N2"), QStringLiteral("-"));
    N2->setSeparator(true);
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::ALT | Qt::Key_F4));
    setPopupMenu(PopupMenu1);
}

void TF_EntryGrid5::createTranslations()
{
    // Texts are registered by component name, so a key here must equal the object name given in
    // createToolBar or createMenus. The position in each list selects the language, which means
    // the three entries must keep their order.
    siLang_F_EntryGrid5 = new lang::LangComponent(this, QStringLiteral("siLang_F_EntryGrid5"));
    // Portuguese, Spanish, English. A command and its menu item share the caption.
    struct Command {
        const char* button;
        // Null for a command that has a button but no menu item, as with B_Localiza.
        const char* item;
        QStringList captions;
        QStringList hints;
    };
    const Command commands[] = {
        {"B_Novo", "Novo1", {"&Novo", "&Nuevo", "&New"},
         {"Cria um novo registro", "Crea un nuevo registro", "Creates a new record"}},
        {"B_Altera", "Altera1", {"&Altera", "&Modifica", "&Change"},
         {"Altera o registro corrente", "Modifica el registro actual", "Changes the current record"}},
        {"B_Exclui", "Exclui1", {"&Exclui", "&Borra", "&Delete"},
         {"Exclui o registro corrente", "Borra el registro actual", "Deletes the current record"}},
        {"B_Localiza", nullptr, {"&Localiza", "&Localiza", "F&ind"},
         {"Localiza um registro", "Localiza un registro", "Finds a record"}},
        {"B_Pesquisa_Principal", nullptr, {"&Pesquisa", "&Búsqueda", "&Search"},
         {"Localiza um registro", "Localiza un registro", "Finds a record"}},
        {"B_Filtro", "Filtro1", {"&Filtro", "&Filtro", "&Filter"},
         {"Filtra os dados", "Filtra los datos", "Filters the data"}},
        {"B_Print", "Imprime1", {"&Imprime", "&Imprime", "&Print"},
         {"Imprime relatório de conferência", "Imprime el informe de conferencia", "Prints the checking report"}},
        {"B_Sair", "Sair1", {"&Sair", "&Salir", "E&xit"},
         {"Fechar a janela", "Cierra la ventana", "Closes the window"}},
    };
    for (const Command& c : commands) {
        // The names are plain ASCII, so Latin-1 conversion is enough for them; the accented
        // captions are already QStrings, converted from UTF-8 when the table was built.
        siLang_F_EntryGrid5->addCaption(QString::fromLatin1(c.button), c.captions);
        siLang_F_EntryGrid5->addHint(QString::fromLatin1(c.button), c.hints);
        if (c.item)
            siLang_F_EntryGrid5->addCaption(QString::fromLatin1(c.item), c.captions);
    }
    QStringList exportCaptions;
    QStringList exportHints;
    // Languages count from 1 here, in the same order as the table above: 1 Portuguese, 2 Spanish,
    // 3 English. The export texts are fetched and not written in the table, so they stay equal to
    // those used elsewhere for the same command.
    for (int language = 1; language <= 3; ++language) {
        exportCaptions << framework::gridExportText(framework::GridExportText::Command, language);
        exportHints << framework::gridExportText(framework::GridExportText::Hint, language);
    }
    siLang_F_EntryGrid5->addCaption(QStringLiteral("B_Exporta"), exportCaptions);
    siLang_F_EntryGrid5->addHint(QStringLiteral("B_Exporta"), exportHints);
    siLang_F_EntryGrid5->addCaption(QStringLiteral("Exporta1"), exportCaptions);
    // Not tied to a component: B_PrintClick looks this text up by its key and puts it before the
    // form's caption as the title of the listing.
    siLang_F_EntryGrid5->addString(QStringLiteral("IDS_0"),
                                   {QStringLiteral("Listagem "), QStringLiteral("Listado"), QStringLiteral("Report")});
    siLang_F_EntryGrid5->setDispatcher(lang::LangDispatcher::main());
}

void TF_EntryGrid5::bindHandlers()
{
    // The lambdas call virtual members, so an override in a derived screen runs although the
    // binding is done in the base constructor. The calls happen later, when events arrive; calling
    // a handler directly from here would reach only the base version.
    onCreate = [this](QObject* s) { FormCreate(s); };
    onShow = [this](QObject* s) { FormShow(s); };
    onClose = [this](QObject* s, CloseAction& a) { FormClose(s, a); };
    onDestroy = [this](QObject* s) { FormDestroy(s); };
    onKeyPress = [this](QObject* s, QChar& k) { FormKeyPress(s, k); };
    B_Novo->onClick = [this](QObject* s) { B_NovoClick(s); };
    B_Altera->onClick = [this](QObject* s) { B_AlteraClick(s); };
    B_Exclui->onClick = [this](QObject* s) { B_ExcluiClick(s); };
    B_Localiza->onClick = [this](QObject* s) { B_LocalizaClick(s); };
    B_Filtro->onClick = [this](QObject* s) { B_FiltroClick(s); };
    B_Print->onClick = [this](QObject* s) { B_PrintClick(s); };
    B_Exporta->onClick = [this](QObject* s) { B_ExportaClick(s); };
    B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
    Novo1->onClick = [this](QObject* s) { Novo1Click(s); };
    Altera1->onClick = [this](QObject* s) { Altera1Click(s); };
    Exclui1->onClick = [this](QObject* s) { Exclui1Click(s); };
    Filtro1->onClick = [this](QObject* s) { Filtro1Click(s); };
    Imprime1->onClick = [this](QObject* s) { Imprime1Click(s); };
    Exporta1->onClick = [this](QObject* s) { Exporta1Click(s); };
    Sair1->onClick = [this](QObject* s) { Sair1Click(s); };
    // The query's events are forwarded to virtual members too, so a derived screen extends them by
    // overriding and need not replace the slot.
    m_mainTable->afterOpen = [this](db::Query&) { MainTableAfterOpen(); };
    m_mainTable->afterPost = [this](db::Query&) { MainTableAfterPost(); };
    m_mainTable->afterDelete = [this](db::Query&) { MainTableAfterDelete(); };
    // A refused deletion or a cancel puts rows back (or takes them away) without
    // any after-event: the command states follow the rows themselves.
    m_commandStates = std::make_unique<framework::DataSetWatch>(*m_dsMainTable, [this] { Ativa_Desativa_Botoes(); });
}

// Empty on purpose of the pattern: overrides can call the base version first here as in the other
// handlers.
void TF_EntryGrid5::FormCreate(QObject* /*Sender*/) {}

void TF_EntryGrid5::FormShow(QObject* /*Sender*/)
{
    // The criteria table must be open before a filter command can copy from it; it starts with no
    // rows at each showing.
    m_criterio->open();
    // Lets pending events, such as the first painting of the form, be handled before the list
    // query holds up the thread.
    ui::Application::processMessages();
    // Read before the list is opened, because opening fires MainTableAfterOpen, which already uses
    // these flags to enable the commands.
    framework::UserRights::readInto(NO_Insert, NO_Update, NO_Delete);
    m_mainTable->open();
    // Repeated after the open so that the states are right even if the open raised no event.
    Ativa_Desativa_Botoes();
}

void TF_EntryGrid5::FormClose(QObject* /*Sender*/, CloseAction& /*Action*/)
{
    // The stored criteria are dropped with the cache, so they last for one showing of the form;
    // the list query stays open until FormDestroy.
    m_criterio->close();
}

void TF_EntryGrid5::FormDestroy(QObject* /*Sender*/)
{
    m_mainTable->close();
}

void TF_EntryGrid5::FormKeyPress(QObject* /*Sender*/, QChar& Key)
{
    framework::applyEnterRule(*this, Key, false);
}

namespace {

// A command is offered by its button: a hidden or disabled button's menu item
// and shortcut do nothing, whatever the button's own state says.
bool isOffered(const ui::SpeedButton* button)
{
    // isHidden is used and not isVisible: a button in a form that is not yet on screen is not
    // visible either, and every menu item would then be disabled when the states are computed
    // early.
    return !button->isHidden() && button->isEnabled();
}

// Clicks the button instead of calling its handler, so a slot that a derived screen assigned to
// the button also runs from the menu, the shortcut and the double click.
void clickIfOffered(ui::SpeedButton* button)
{
    if (isOffered(button))
        button->performClick();
}

} // namespace

// Hidden buttons are left as they are; the menu items follow what their buttons offer.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    // Depends on the right alone, since a new record needs no existing row. It can be set on a
    // hidden button too, because isOffered tests hidden first and the menu item stays disabled.
    B_Novo->setEnabled(!NO_Insert);
    // A closed query counts as having no rows, and isEmpty is asked only of an open one. With an
    // open list of no rows, change, print, export and delete are all off; with 5 rows and
    // NO_Delete set, only delete is off among these four.
    const bool hasRows = m_mainTable->isActive() && !m_mainTable->isEmpty();
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRows);
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRows);
    if (!B_Exporta->isHidden())
        B_Exporta->setEnabled(hasRows);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRows && !NO_Delete);
    // Must come after the buttons are set, as the items copy their result. Commands without a menu
    // item, such as B_Localiza, are not listed.
    const std::pair<ui::MenuItem*, const ui::SpeedButton*> commands[] = {
        {Novo1, B_Novo}, {Altera1, B_Altera}, {Exclui1, B_Exclui},
        {Filtro1, B_Filtro}, {Imprime1, B_Print}, {Exporta1, B_Exporta}, {Sair1, B_Sair},
    };
    for (const auto& [item, button] : commands)
        item->setEnabled(isOffered(button));
}

// Sorts the query behind the column's own view, in ascending order at every click;
// CliqueTituloCxGrid is the variant that alternates. A view without a query is left alone.
void TF_EntryGrid5::CliqueTitulo(grid::Column& Column)
{
    grid::TableView& view = Column.view();
    db::Query* query = view.query();
    if (!query)
        return;
    const QString fieldName = Column.fieldName();
    sortBy(*query, QStringLiteral("ORDER BY ") + framework::quotedIdentifier(fieldName));
    view.showSortOrder(fieldName, grid::SortOrder::Ascending);
}

void TF_EntryGrid5::CliqueTituloCxGrid(grid::TableView* pGrid, grid::Column* /*Column*/)
{
    if (!pGrid)
        return;
    // The view is looked up again by object name among the form's descendants, and its query is
    // the one sorted. A view that is not found that way, or has no query or focused column, ends
    // the call without a change.
    auto* view = findChild<grid::TableView*>(pGrid->objectName());
    db::Query* query = view ? view->query() : nullptr;
    grid::Column* focused = pGrid->focusedColumn();
    if (!query || !focused)
        return;
    // The direction comes from the order the view shows now: an unsorted column gets ASC, the next
    // click finds it ascending and gives DESC, and the one after gives ASC again.
    const bool descending = focused->sortOrder() == grid::SortOrder::Ascending;
    const QString fieldName = focused->fieldName();
    sortBy(*query, QStringLiteral("ORDER BY ") + framework::quotedIdentifier(fieldName) + QLatin1Char(' ')
                       + (descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    // This mark is also the memory for the next click, so it has to agree with the direction just
    // put in the SQL.
    pGrid->showSortOrder(fieldName, descending ? grid::SortOrder::Descending : grid::SortOrder::Ascending);
}

// Everything from the last ORDER BY marker on is replaced; a SQL without a WHERE
// marker gets one first, so a later filter finds its place.
void TF_EntryGrid5::sortBy(db::Query& query, const QString& orderByLine)
{
    // Lives to the end of the function, so it covers the opening of the query, which is the slow
    // step.
    ui::BusyCursor busy;
    QStringList lines = query.sql().lines();
    const bool hasWhere = lines.join(QLatin1Char('\n')).contains(QLatin1String(framework::kWhereMarker));
    const int orderBy = framework::lastLineContaining(lines, QString::fromLatin1(framework::kOrderByMarker));
    // Cutting from the marker keeps repeated sorts from piling up. With SELECT, FROM, WHERE
    // marker, a condition, ORDER BY marker and the old clause, the marker is at index 4: two lines
    // go, two are added, and six remain. Without a marker the index is negative and nothing is
    // cut, so an ORDER BY written without one would stay beside the new clause.
    if (orderBy >= 0)
        lines.erase(lines.begin() + orderBy, lines.end());
    // Added before the ORDER BY marker, since a condition inserted there later has to precede the
    // sort clause.
    if (!hasWhere)
        lines << QString::fromLatin1(framework::kWhereMarker);
    lines << QString::fromLatin1(framework::kOrderByMarker) << orderByLine;
    query.sql().setLines(lines);
    // Brings in the rows in their new order; for the list query this also leads to
    // MainTableAfterOpen.
    query.open();
}

// The view must not be null, as it is used at once. A second call changes mainView() but not the
// grid that gets printed, which is settled by the first one set.
void TF_EntryGrid5::setMainView(grid::TableView* view)
{
    m_mainView = view;
    // A view that already has a source keeps it, and its title click then sorts the query of that
    // source.
    if (!view->dataSource())
        view->setDataSource(m_dsMainTable.get());
    if (!Grid && !cxGridTV && !cxGridBandTV) {
        // The banded test comes first because a banded view is also a TableView and would
        // otherwise be stored as a plain one.
        if (auto* banded = qobject_cast<grid::BandedTableView*>(view))
            cxGridBandTV = banded;
        else
            cxGridTV = view;
    }
    // Both slots are stored on the view itself, so the captured pointer is not kept anywhere
    // beyond the view's life. Handlers set on these slots earlier are replaced.
    view->onTitleClick = [this, view](grid::Column& column) { CliqueTituloCxGrid(view, &column); };
    view->onDblClick = [this] { clickIfOffered(B_Altera); };
}

void TF_EntryGrid5::B_NovoClick(QObject* /*Sender*/)
{
    // The detail form receives the list's own query and not a copy, so what it posts there raises
    // the list's events and refreshes the command states.
    if (m_detail)
        m_detail->newRecord(*m_mainTable);
}

void TF_EntryGrid5::B_AlteraClick(QObject* /*Sender*/)
{
    if (m_detail)
        m_detail->changeRecord(*m_mainTable);
}

void TF_EntryGrid5::B_ExcluiClick(QObject* /*Sender*/)
{
    if (m_detail)
        m_detail->deleteRecord(*m_mainTable);
}

void TF_EntryGrid5::B_LocalizaClick(QObject* /*Sender*/)
{
    // The base does no searching; it only clears the active control and leaves the rest to the
    // derived screen.
    setActiveControl(nullptr);
}

// The dialog starts from the criteria of the last accepted filter and hands
// its own back only when the list was reopened with them.
void TF_EntryGrid5::B_FiltroClick(QObject* /*Sender*/)
{
    std::unique_ptr<TF_FiltroGlobal2> dialog(new TF_FiltroGlobal2(this));
    F_FiltroGlobal2 = dialog.get();
    // Clears the public pointer on every way out, including an exception. Being declared after the
    // dialog, it is destroyed first, so F_FiltroGlobal2 is null before the dialog is deleted.
    struct Forget {
        TF_FiltroGlobal2*& ref;
        ~Forget() { ref = nullptr; }
    } forget{F_FiltroGlobal2};
    // Closing and opening again starts the dialog's criteria table from no rows, since
    // copyCriteria appends to what is there.
    dialog->Q_Criterio().close();
    dialog->Q_Criterio().open();
    copyCriteria(*m_criterio, dialog->Q_Criterio());
    dialog->Filtro(*m_mainTable);
    if (dialog->OK) {
        // Empties the stored criteria before the copy: with 2 old rows and 3 new ones, leaving
        // this out would keep 5. When OK is false, the earlier criteria stay for the next dialog.
        m_criterio->close();
        m_criterio->open();
        copyCriteria(dialog->Q_Criterio(), *m_criterio);
    }
}

// Row by row, column by column by position.
void TF_EntryGrid5::copyCriteria(db::Query& from, db::Query& to)
{
    // A closed source copies nothing, whereas a closed target is opened. Rows already in the
    // target are kept, so callers empty it first.
    if (!from.isActive())
        return;
    if (!to.isActive())
        to.open();
    // Settles a row that is still being edited, so the count and the values read below include it.
    from.checkBrowseMode();
    // The smaller count keeps the column index valid in both tables if they differ in width.
    const int columns = std::min(from.fieldCount(), to.fieldCount());
    // Rows count from 1 and columns from 0: for 2 rows of 5 columns the values read run from (1,
    // 0) to (2, 4).
    for (int r = 1; r <= from.recordCount(); ++r) {
        to.append();
        for (int c = 0; c < columns; ++c)
            to.field(c).setValue(from.valueAt(r, c));
        to.post();
    }
}

// The first grid the screen named, printed as it stands: its visible columns,
// its rows in their current order and filter.
grid::TableView* TF_EntryGrid5::printedView() const
{
    // Grid wins over the two others, so a screen can print a grid other than its main view by
    // setting it. The result is null when none is set, and both print and export then do nothing.
    if (Grid)
        return Grid;
    if (cxGridTV)
        return cxGridTV;
    return cxGridBandTV;
}

void TF_EntryGrid5::B_PrintClick(QObject* /*Sender*/)
{
    grid::TableView* view = printedView();
    if (!view)
        return;
    TF_Listagem5 listing;
    {
        // The inner block ends the busy cursor before the preview opens; otherwise it would stay
        // on while the user reads the listing.
        ui::BusyCursor busy;
        listing.CriaRelatorio(view);
        // In Portuguese, a form with the caption EntryGrid5 gets the title "Listagem EntryGrid5".
        listing.QRLabel1->setText(siLang_F_EntryGrid5->text(QStringLiteral("IDS_0")) + caption());
    }
    showListing(listing);
}

void TF_EntryGrid5::B_ExportaClick(QObject* /*Sender*/)
{
    if (grid::TableView* view = printedView())
        framework::GridExportCommand(*view, this).run();
}

// The listing is a local of B_PrintClick and is destroyed right after this call, so an override
// must finish with it, or copy out what it needs, before returning.
void TF_EntryGrid5::showListing(TF_Listagem5& listing)
{
    listing.preview(this);
}

void TF_EntryGrid5::B_SairClick(QObject* /*Sender*/)
{
    closeForm();
}

// This and the other menu handlers go through the button, so the check for hidden or disabled is
// made again at the moment of the click, even if the item's own state has not been refreshed.
void TF_EntryGrid5::Novo1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Novo);
}

void TF_EntryGrid5::Altera1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Altera);
}

void TF_EntryGrid5::Exclui1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Exclui);
}

void TF_EntryGrid5::Filtro1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Filtro);
}

void TF_EntryGrid5::Imprime1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Print);
}

void TF_EntryGrid5::Exporta1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Exporta);
}

void TF_EntryGrid5::Sair1Click(QObject* /*Sender*/)
{
    clickIfOffered(B_Sair);
}

// An open can turn an empty list into a filled one or the reverse, for instance after a filter or
// a new SQL text, so the commands are computed again.
void TF_EntryGrid5::MainTableAfterOpen()
{
    Ativa_Desativa_Botoes();
}

// Posting the first row of an empty list is what makes change, print, export and, if allowed,
// delete available.
void TF_EntryGrid5::MainTableAfterPost()
{
    Ativa_Desativa_Botoes();
}

// Deleting the last row makes hasRows false, which turns those same commands off while B_Novo
// keeps its state.
void TF_EntryGrid5::MainTableAfterDelete()
{
    Ativa_Desativa_Botoes();
}
