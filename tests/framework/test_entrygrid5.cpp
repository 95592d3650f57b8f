// The list form TF_EntryGrid5: command states from rows and rights, the
// shortcuts of the commands, and title sorts that keep one ORDER BY.
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/UpdateSql.h"
#include "framework/DetailOperations.h"
#include "framework/TF_DetailGrid5.h"
#include "framework/TF_EntryGrid5.h"
#include "grid/BandedTableView.h"
#include "grid/Column.h"
#include "grid/TableView.h"
#include "lang/LangComponent.h"
#include "lang/LangDispatcher.h"
#include "support/UiDriver.h"
#include "ui/MenuItem.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class EntryGrid5 : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        m_database->setDriverName(QStringLiteral("SQLITE"));
        // An in-memory SQLite database lives as long as its connection, so each test starts with a
        // fresh table.
        m_database->params() << QStringLiteral("SERVER NAME=:memory:");
        m_database->open();
        m_database->execute(QStringLiteral("CREATE TABLE list_lote (id NUMBER(10), descricao VARCHAR2(40))"));
        // Row 2 goes in before row 1, so a list that was not sorted differs from one sorted by ID
        // or by DESCRICAO, where Primeiro comes first.
        m_database->execute(QStringLiteral("INSERT INTO list_lote VALUES (2, 'Segundo')"));
        m_database->execute(QStringLiteral("INSERT INTO list_lote VALUES (1, 'Primeiro')"));
        m_form = std::make_unique<TF_EntryGrid5>();
        m_view = new grid::TableView(m_form->clientArea(), QStringLiteral("cxGridPrincipalDBTableView1"));
        m_form->clientLayout()->addWidget(m_view);
        m_view->setDataSource(&m_form->DS_MainTable());
        m_view->addColumn(QStringLiteral("ID"), QStringLiteral("Chave"));
        m_view->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
        // Set directly and not through setMainView, so this view has no title handler from the
        // form. Tests that click titles connect the one they are about.
        m_form->cxGridTV = m_view;
        // The rights come from the suite's server functions, which this bare
        // database has not: the tests that show the form set them themselves.
        m_form->onShow = nullptr;
    }

    void TearDown() override
    {
        // The form goes first, because its query is still open on the database.
        m_form.reset();
        m_database.reset();
    }

    void openList(const QString& where)
    {
        db::Query& q = m_form->MainTable();
        // Closes the list before its SQL is replaced; the open below then runs the new text and
        // sets off the form's after-open work. Called again, it also drops any ORDER BY that a
        // title sort had added.
        q.close();
        // The two comment lines mark where the form puts its filter and its sort. The clause given
        // lands between them; an empty one leaves a blank line there and lists both rows.
        q.sql().setLines({QStringLiteral("SELECT id, descricao FROM list_lote"), QStringLiteral("/* Clausula WHERE */"),
                          where, QStringLiteral("/* Clausula ORDER BY */")});
        q.open();
    }

    std::unique_ptr<db::Database> m_database;
    std::unique_ptr<TF_EntryGrid5> m_form;
    grid::TableView* m_view = nullptr;
    test::UiDriver m_driver;
};

// One row of the table of states: first the situation (rows, missing rights, hidden buttons), then
// from novo on the enabled state expected of the four buttons.
struct CommandStatesCase {
    const char* what;
    bool rows;
    bool noInsert;
    bool noUpdate;
    bool noDelete;
    bool printHidden;
    bool filterHidden;
    bool novo, altera, exclui, print;
};

// Names the case by its own text when GoogleTest reports a failure.
void PrintTo(const CommandStatesCase& c, std::ostream* os)
{
    *os << c.what;
}

class EntryGrid5CommandStates : public EntryGrid5, public ::testing::WithParamInterface<CommandStatesCase> {};

TEST_P(EntryGrid5CommandStates, FollowRowsRightsAndHiddenButtons)
{
    const CommandStatesCase& c = GetParam();
    // Hidden buttons and rights are set before the list opens, because the states are worked out
    // at that moment; set later, they would have no effect on the checks below.
    m_form->B_Print->setHidden(c.printHidden);
    m_form->B_Filtro->setHidden(c.filterHidden);
    m_form->NO_Insert = c.noInsert;
    m_form->NO_Update = c.noUpdate;
    m_form->NO_Delete = c.noDelete;
    openList(c.rows ? QString() : QStringLiteral("WHERE 1 = 0"));  // AfterOpen recomputes the states

    EXPECT_EQ(m_form->B_Novo->isEnabled(), c.novo);
    EXPECT_EQ(m_form->B_Altera->isEnabled(), c.altera);
    EXPECT_EQ(m_form->B_Exclui->isEnabled(), c.exclui);
    EXPECT_EQ(m_form->B_Print->isEnabled(), c.print);
    // The menu items for new, change and delete must match their buttons exactly; print and filter
    // also depend on whether the button is hidden.
    EXPECT_EQ(m_form->Novo1->isEnabled(), c.novo);
    EXPECT_EQ(m_form->Altera1->isEnabled(), c.altera);
    EXPECT_EQ(m_form->Exclui1->isEnabled(), c.exclui);
    // A hidden button's menu item is never offered, whatever the button's state.
    EXPECT_EQ(m_form->Imprime1->isEnabled(), c.print && !c.printHidden);
    EXPECT_EQ(m_form->Filtro1->isEnabled(), !c.filterHidden);
    EXPECT_TRUE(m_form->Sair1->isEnabled());
}

// Two cases are easy to misread. Without the update right change stays enabled, as the detail form
// can still open for viewing. With print hidden and no rows, the print button keeps its enabled
// state, since a hidden button is left alone, while its menu item gives true and not true, so
// disabled.
INSTANTIATE_TEST_SUITE_P(
    EntryGrid5, EntryGrid5CommandStates,
    ::testing::Values(
        CommandStatesCase{"rows, all rights", true, false, false, false, false, false, true, true, true, true},
        CommandStatesCase{"empty list", false, false, false, false, false, false, true, false, false, false},
        CommandStatesCase{"no insert", true, true, false, false, false, false, false, true, true, true},
        CommandStatesCase{"no delete", true, false, false, true, false, false, true, true, false, true},
        CommandStatesCase{"no update still changes", true, false, true, false, false, false, true, true, true, true},
        CommandStatesCase{"print hidden stays as it was", false, false, false, false, true, false, true, false, false, true},
        CommandStatesCase{"filter and print hidden", true, false, false, false, true, true, true, true, true, true}));

// Change, delete and print used to stay disabled with a row back on screen
// after a deletion the database refused: the row came back without any
// after-event of the query.
TEST_F(EntryGrid5, ARefusedDeletionOfTheLastRowLeavesTheCommandsEnabled)
{
    // The statement names a table that does not exist, so the database refuses the deletion when
    // the cached change is applied.
    m_form->UPD_MainTable().deleteSql().setText(QStringLiteral("DELETE FROM list_lote_gone WHERE id = :OLD_id"));
    // One row only, so the list is empty between the deletion and its undoing. That is when the
    // commands could be switched off and left so.
    openList(QStringLiteral("WHERE id = 1"));
    ASSERT_TRUE(m_form->B_Exclui->isEnabled());
    // The detail form is never shown here; with ask false and mrYes given, ExcluiRegistro deletes
    // at once.
    TF_DetailGrid5 detail;
    EXPECT_THROW(detail.ExcluiRegistro(m_form->MainTable(), false, ui::mrYes), db::DbError);
    ASSERT_EQ(m_form->MainTable().recordCount(), 1) << "the row is back";
    for (ui::SpeedButton* b : {m_form->B_Altera, m_form->B_Exclui, m_form->B_Print})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    for (ui::MenuItem* item : {m_form->Altera1, m_form->Exclui1, m_form->Imprime1})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

// And the other way round: a new row posted to an empty list, then every
// cached change discarded (the detail form's answer No), left them enabled.
TEST_F(EntryGrid5, DiscardingTheOnlyNewRowDisablesTheCommandsAgain)
{
    openList(QStringLiteral("WHERE 1 = 0"));
    db::Query& q = m_form->MainTable();
    q.insert();
    q.fieldByName(QStringLiteral("ID")).setAsInteger(3);
    q.post();
    // Posting the row must already have enabled the commands, otherwise finding them disabled at
    // the end would prove nothing.
    ASSERT_TRUE(m_form->B_Altera->isEnabled());
    // Throws away the cached insert, which leaves the list empty without a deletion or a
    // reopening.
    q.cancelUpdates();
    ASSERT_TRUE(q.isEmpty());
    for (ui::SpeedButton* b : {m_form->B_Altera, m_form->B_Exclui, m_form->B_Print})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The captions and hints of the commands, as a user of the list sees them.
struct CommandTexts {
    QStringList captions;
    QStringList hints;
};

// Walks the form's components in their own order, so the same index in two results means the same
// command. Buttons give a caption and a hint, menu items a caption alone, so an index into
// captions does not fit hints.
CommandTexts commandTexts(TF_EntryGrid5& form)
{
    CommandTexts texts;
    for (QObject* c : form.components()) {
        if (auto* button = qobject_cast<ui::SpeedButton*>(c)) {
            // Both texts are taken from the live controls, so they show what the language change
            // really reached.
            texts.captions << button->text();
            texts.hints << button->toolTip();
        } else if (auto* item = qobject_cast<ui::MenuItem*>(c); item && !item->isSeparator()) {
            texts.captions << item->text();
        }
    }
    return texts;
}

// The list's commands used to stay in Portuguese whatever the language: only
// the listing title was translated.
TEST_F(EntryGrid5, CommandCaptionsAndHintsFollowTheLanguage)
{
    lang::LangDispatcher dispatcher;
    m_form->siLang_F_EntryGrid5->setDispatcher(&dispatcher);
    const CommandTexts portuguese = commandTexts(*m_form);
    // Fixes the number of captions, so the loops below cannot pass by comparing too few. A command
    // added to the list changes this number.
    ASSERT_EQ(portuguese.captions.size(), 16);
    EXPECT_EQ(portuguese.captions.first(), QStringLiteral("&Novo"));

    dispatcher.setActiveLanguage(lang::LangDispatcher::Spanish);
    const CommandTexts spanish = commandTexts(*m_form);
    EXPECT_EQ(m_form->B_Novo->text(), QStringLiteral("&Nuevo"));
    EXPECT_EQ(m_form->Sair1->text(), QStringLiteral("&Salir"));
    // Spanish is checked by two captions and all the hints. A caption spelled alike in both
    // languages would fail a check of each one, which just the English part makes.
    for (int i = 0; i < portuguese.hints.size(); ++i)
        EXPECT_NE(spanish.hints[i], portuguese.hints[i]) << portuguese.hints[i].toStdString();

    dispatcher.setActiveLanguage(lang::LangDispatcher::English);
    const CommandTexts english = commandTexts(*m_form);
    for (int i = 0; i < portuguese.captions.size(); ++i)
        EXPECT_NE(english.captions[i], portuguese.captions[i]) << portuguese.captions[i].toStdString();
    for (int i = 0; i < portuguese.hints.size(); ++i)
        EXPECT_NE(english.hints[i], portuguese.hints[i]) << portuguese.hints[i].toStdString();

    // Going back must give the starting texts again, so a translation may not overwrite the
    // originals.
    dispatcher.setActiveLanguage(lang::LangDispatcher::Portuguese);
    EXPECT_EQ(commandTexts(*m_form).captions, portuguese.captions);
    EXPECT_EQ(commandTexts(*m_form).hints, portuguese.hints);
}

TEST_F(EntryGrid5, ShortcutsPerformTheCommandsAndADisabledCommandsShortcutDoesNothing)
{
    QStringList clicked;
    // Recorders replace the real handlers, so the keys open no form, filter or print. The button
    // is captured by value because the loop variable changes, the list by reference so that all
    // write to one.
    for (ui::SpeedButton* b :
         {m_form->B_Novo, m_form->B_Altera, m_form->B_Exclui, m_form->B_Filtro, m_form->B_Print, m_form->B_Exporta})
        b->onClick = [&clicked, b](QObject*) { clicked << b->objectName(); };
    openList({});
    // Qt delivers a shortcut to the active window, so the form has to be shown and activated
    // before keys are pressed.
    ASSERT_TRUE(test::UiDriver::activate(m_form.get()));
    m_view->setFocus();

    test::UiDriver::press(Qt::Key_Insert);
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_F, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_E, Qt::ControlModifier);
    // The order shows that each key reached its own button and was handled once.
    EXPECT_EQ(clicked, (QStringList{QStringLiteral("B_Novo"), QStringLiteral("B_Altera"), QStringLiteral("B_Exclui"),
                                    QStringLiteral("B_Filtro"), QStringLiteral("B_Print"), QStringLiteral("B_Exporta")}));

    clicked.clear();
    openList(QStringLiteral("WHERE 1 = 0"));
    // Just the commands that need a row are pressed. Insert and Ctrl+F are left out, as new and
    // filter stay enabled on an empty list.
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(clicked.isEmpty()) << clicked.join(QLatin1Char(' ')).toStdString();

    test::UiDriver::press(Qt::Key_F4, Qt::AltModifier);
    test::UiDriver::settle();
    EXPECT_FALSE(m_form->isVisible()) << "Alt+F4 closes through B_Sair";
}

// Ctrl+F and Ctrl+P ran the filter and printed the listing of a screen that hides
// both buttons (the lot list): the menu items clicked the hidden buttons. Hidden
// before the list opens, and hidden afterwards with the items still enabled.
TEST_F(EntryGrid5, AHiddenCommandsShortcutAndMenuItemDoNothing)
{
    QStringList clicked;
    for (ui::SpeedButton* b : {m_form->B_Filtro, m_form->B_Print})
        b->onClick = [&clicked, b](QObject*) { clicked << b->objectName(); };
    // The filter button is hidden before the list opens, so the recomputing disables its menu
    // item. Print is hidden afterwards, which leaves its item enabled and puts the test on the
    // click itself.
    m_form->B_Filtro->hide();
    openList({});
    ASSERT_TRUE(test::UiDriver::activate(m_form.get()));
    m_view->setFocus();
    m_form->B_Print->hide();

    test::UiDriver::press(Qt::Key_F, Qt::ControlModifier);
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    // Calls the menu handlers directly, so the result does not depend on the items being disabled:
    // the handlers must look at the button's visibility.
    m_form->Filtro1Click(m_form->Filtro1);
    m_form->Imprime1Click(m_form->Imprime1);
    EXPECT_TRUE(clicked.isEmpty()) << clicked.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(m_form->Filtro1->isEnabled());

    m_form->B_Print->show();
    // Recomputes the states now that the button is visible, so that its menu item and shortcut
    // work again.
    m_form->Ativa_Desativa_Botoes();
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("B_Print")}) << "shown again, it prints again";
}

TEST_F(EntryGrid5, TitleSortsKeepOneOrderByAndTheFilterWhereClause)
{
    openList(QStringLiteral("WHERE id > 0"));
    // Sorts by DESCRICAO and then by ID. The second sort must replace the ORDER BY line of the
    // first, not add another one, and the filter's WHERE line must stay between the markers.
    m_form->CliqueTitulo(m_view->column(1));
    m_form->CliqueTitulo(m_view->column(0));
    const QStringList sql = m_form->MainTable().sql().lines();
    EXPECT_EQ(sql, (QStringList{QStringLiteral("SELECT id, descricao FROM list_lote"), QStringLiteral("/* Clausula WHERE */"),
                                QStringLiteral("WHERE id > 0"), QStringLiteral("/* Clausula ORDER BY */"),
                                QStringLiteral("ORDER BY \"ID\"")}));
    // The sort has to reopen the list it closed, and row 1 now comes first although it was
    // inserted second.
    EXPECT_TRUE(m_form->MainTable().isActive());
    EXPECT_EQ(m_form->MainTable().fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

// The list sorts ascending on every title click; the view's own toggle used to
// show descending after the second one.
TEST_F(EntryGrid5, TheTitleArrowShowsTheAscendingOrderOfEveryClick)
{
    openList({});
    m_view->onTitleClick = [this](grid::Column& c) { m_form->CliqueTitulo(c); };
    // Both clicks go to the same title, because the second is the one that could turn the arrow
    // round. A descending list would start with Segundo.
    for (int click = 1; click <= 2; ++click) {
        m_view->clickTitle(m_view->column(1));
        EXPECT_EQ(m_view->column(1).sortOrder(), grid::SortOrder::Ascending) << "click " << click;
        EXPECT_EQ(m_view->column(0).sortOrder(), grid::SortOrder::None) << "click " << click;
        EXPECT_EQ(m_form->MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Primeiro"));
    }
}

TEST_F(EntryGrid5, SqlWithoutMarkersGetsThemAppended)
{
    db::Query& q = m_form->MainTable();
    // Plain SQL, as a screen might set it. The first sort has to add both markers after it, in the
    // order WHERE then ORDER BY, before it can place its own line.
    q.sql().setText(QStringLiteral("SELECT id, descricao FROM list_lote"));
    q.open();
    m_form->CliqueTitulo(m_view->column(1));
    EXPECT_EQ(q.sql().lines(), (QStringList{QStringLiteral("SELECT id, descricao FROM list_lote"),
                                            QStringLiteral("/* Clausula WHERE */"), QStringLiteral("/* Clausula ORDER BY */"),
                                            QStringLiteral("ORDER BY \"DESCRICAO\"")}));
}

TEST_F(EntryGrid5, GridViewTitleClicksSortAscendingThenDescending)
{
    openList({});
    // Connects the handler that toggles. It writes ASC or DESC into the SQL, while CliqueTitulo
    // writes the column alone.
    m_view->onTitleClick = [this](grid::Column& c) { m_form->CliqueTituloCxGrid(m_view, &c); };
    m_view->clickTitle(m_view->column(1));
    EXPECT_EQ(m_form->MainTable().sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\" ASC"));
    m_view->clickTitle(m_view->column(1));
    EXPECT_EQ(m_form->MainTable().sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\" DESC"));
    EXPECT_EQ(m_form->MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Segundo"));
    EXPECT_EQ(m_view->column(1).sortOrder(), grid::SortOrder::Descending);
    // A different column starts ascending again, whatever the direction of the last one, and the
    // arrow leaves the old column.
    m_view->clickTitle(m_view->column(0));
    EXPECT_EQ(m_form->MainTable().sql().lines().last(), QStringLiteral("ORDER BY \"ID\" ASC"));
    EXPECT_EQ(m_view->column(0).sortOrder(), grid::SortOrder::Ascending);
    EXPECT_EQ(m_view->column(1).sortOrder(), grid::SortOrder::None);
}

TEST_F(EntryGrid5, ACancelledFilterLeavesTheListAndEnterMovesTheGridColumn)
{
    openList({});
    const QStringList before = m_form->MainTable().sql().lines();
    m_driver.whenModalShown([](ui::Form& dialog) { dialog.setModalResult(ui::mrCancel); });
    m_form->B_Filtro->performClick();
    // Proves that the filter dialog did open; without this, unchanged SQL could just mean that the
    // button did nothing.
    EXPECT_TRUE(m_driver.modalStepRan());
    EXPECT_EQ(m_form->MainTable().sql().lines(), before);

    ASSERT_TRUE(test::UiDriver::activate(m_form.get()));
    m_view->setFocus();
    // The view has two columns, so index 1 is the last one and Enter has to wrap round to index 0.
    m_view->setFocusedColumn(m_view->column(1));
    test::UiDriver::press(Qt::Key_Return);
    EXPECT_EQ(m_view->focusedColumn()->index(), 0) << "from the last column back to the first";
}

// A detail form that records what the list asked of it, and of which query.
class RecordingDetail : public framework::DetailOperations {
public:
    void newRecord(db::Query& query) override { record(QStringLiteral("new"), query); }
    void changeRecord(db::Query& query) override { record(QStringLiteral("change"), query); }
    void deleteRecord(db::Query& query) override { record(QStringLiteral("delete"), query); }
    void record(const QString& call, db::Query& query)
    {
        // The two lists grow together, one entry per call. The query is kept as an address to
        // compare with, and the record itself is not touched.
        calls << call;
        queries << &query;
    }
    QStringList calls;
    QList<db::Query*> queries;
};

class WiredList : public EntryGrid5 {
protected:
    void SetUp() override
    {
        EntryGrid5::SetUp();
        // Undoes the base fixture's choice of view, because setMainView keeps a grid that is
        // already set and would not take the new one.
        m_form->cxGridTV = nullptr;
        m_listed = new grid::TableView(m_form->clientArea(), QStringLiteral("cxGridListed"));
        m_listed->addColumn(QStringLiteral("ID"), QStringLiteral("Chave"));
        m_listed->addColumn(QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"));
        m_form->clientLayout()->addWidget(m_listed);
        // This one call must give the view its data source, the title sort and the double click;
        // the tests below connect none of them themselves.
        m_form->setMainView(m_listed);
        m_form->setDetailForm(&m_detail);
    }

    // The operations asked, each checked to run on the list's own query.
    QStringList commandsAsked() const
    {
        // The check runs over all queries recorded so far, so a test that clears the calls in
        // between still has the earlier ones checked.
        for (db::Query* query : m_detail.queries)
            EXPECT_EQ(query, &m_form->MainTable());
        return m_detail.calls;
    }

    void doubleClickRow(int row)
    {
        // Aims at the middle of the row's second cell. Item views paint and take the mouse in
        // their viewport, and visualRect gives coordinates in it, so the row must be laid out and
        // in sight.
        const QModelIndex cell = m_listed->model()->index(row, 1);
        QTest::mouseDClick(m_listed->viewport(), Qt::LeftButton, {}, m_listed->visualRect(cell).center());
    }

    grid::TableView* m_listed = nullptr;
    RecordingDetail m_detail;
};

TEST_F(WiredList, CommandsAndTheirShortcutsRunTheDetailFormsOperationsOnMainTable)
{
    openList({});
    ASSERT_TRUE(test::UiDriver::activate(m_form.get()));
    m_listed->setFocus();
    test::UiDriver::press(Qt::Key_Insert);
    // The recorder changes nothing in the query, so both rows stay and change and delete remain
    // enabled for the keys that follow.
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);
    m_form->B_Novo->performClick();
    EXPECT_EQ(commandsAsked(), (QStringList{"new", "change", "delete", "new"}));
}

TEST_F(WiredList, TheMainViewShowsMainTableIsPrintedAndADoubleClickChangesTheRow)
{
    EXPECT_EQ(m_listed->dataSource(), &m_form->DS_MainTable());
    EXPECT_EQ(m_form->cxGridTV, m_listed);
    openList({});
    // The cell needs a place on screen before a double click can be aimed at it.
    m_listed->show();
    ASSERT_TRUE(test::UiDriver::activate(m_form.get()));
    doubleClickRow(0);
    EXPECT_EQ(commandsAsked(), QStringList{"change"});

    // Forgets the first double click, so that the final check is about the empty list alone.
    m_detail.calls.clear();
    openList(QStringLiteral("WHERE 1 = 0"));
    ASSERT_FALSE(m_form->B_Altera->isEnabled());
    m_listed->setFocus();
    // There is no cell to aim at in an empty list, so a fixed point in the viewport is clicked.
    QTest::mouseDClick(m_listed->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(m_detail.calls.isEmpty()) << "change is not possible on an empty list";
}

TEST_F(WiredList, ATitleClickOnTheMainViewSortsMainTable)
{
    openList({});
    // The test sets no title handler: the sort comes from setMainView, and the ASC in the SQL
    // shows that it is the toggling one.
    m_listed->clickTitle(m_listed->column(1));
    EXPECT_EQ(m_form->MainTable().sql().lines().last(), QStringLiteral("ORDER BY \"DESCRICAO\" ASC"));
    EXPECT_EQ(m_listed->column(1).sortOrder(), grid::SortOrder::Ascending);
    EXPECT_EQ(m_form->MainTable().fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("Primeiro"));
}

// What the screen chose itself stays: its own data source, its own grid to print.
TEST_F(EntryGrid5, AMainViewKeepsWhatTheScreenSetAndABandedViewIsPrintedAsOne)
{
    db::DataSource own;
    auto* other = new grid::TableView(m_form->clientArea());
    other->setDataSource(&own);
    // The view comes with its own data source and the form already has a grid to print, so
    // setMainView must leave both as they are.
    m_form->setMainView(other);
    EXPECT_EQ(other->dataSource(), &own);
    EXPECT_EQ(m_form->cxGridTV, m_view);

    // A second form with no grid chosen yet, so that setMainView is free to pick. The banded view
    // must go into the banded field and leave the plain one null.
    TF_EntryGrid5 bare;
    auto* banded = new grid::BandedTableView(bare.clientArea());
    bare.setMainView(banded);
    EXPECT_EQ(bare.cxGridBandTV, banded);
    EXPECT_EQ(bare.cxGridTV, nullptr);
}

} // namespace
