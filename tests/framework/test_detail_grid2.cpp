// The older detail form over a caller's cached-updates query on the suite
// database: its save finishes the focused edit itself and may be replaced by a
// derived screen, its deletion always asks, its close question sees the text
// still being typed, and its view-only opening disables every menu item.
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/UpdateSql.h"
#include "framework/TF_DetailGrid2.h"
#include "grid/TableView.h"
#include "ui/Abort.h"
#include "ui/DBEdit.h"
#include "ui/MenuItem.h"
#include "ui/SpeedButton.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Used as an initialiser by the fixture's suite member, which needs its options when it is
// constructed.
SuiteFixture::Options referenceDataOnly()
{
    SuiteFixture::Options options;
    options.demoData = false;
    return options;
}

// A small derived screen: two edits bound to the caller's query through the
// form's data source, a child grid, and its own save, which the buttons and the
// close question must reach.
class OldDetail : public TF_DetailGrid2 {
public:
    // The child grid gets no data; it is there so that the view-only test can see it turn
    // read-only and back.
    OldDetail()
    {
        dbName = new ui::DBEdit(clientArea(), QStringLiteral("DBEdit1"));
        dbPrice = new ui::DBEdit(clientArea(), QStringLiteral("DBEdit2"));
        children = new grid::TableView(clientArea());
        clientLayout()->addWidget(dbName);
        clientLayout()->addWidget(dbPrice);
        clientLayout()->addWidget(children);
        dbName->bind(&DS_MainTable(), QStringLiteral("NAME"));
        dbPrice->bind(&DS_MainTable(), QStringLiteral("PRICE"));
        FirstTabField = dbName;
    }
    void FormShow(QObject* Sender) override
    {
        // Counted after the base handler, so a show that fails with an exception is not counted.
        TF_DetailGrid2::FormShow(Sender);
        ++shows;
    }
    void Grava() override
    {
        // Counted before the base save, so an attempt that is refused counts too; a call that
        // bypassed this override would leave the count unchanged.
        ++saves;
        TF_DetailGrid2::Grava();
    }
    ui::DBEdit* dbName;
    ui::DBEdit* dbPrice;
    grid::TableView* children;
    int shows = 0;
    int saves = 0;
};

// Gives each test a table with the single row (1, 'alpha', 10), a cached-updates query that plays
// the caller's part, and a form that is created but not yet shown. Tests register a modal step
// with the driver, then call one of the form's entry points with the query; that call returns once
// the form has closed.
class DetailGrid2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        suite.execNative(QStringLiteral("create table demo_item (id integer primary key, name text not null, price real)"));
        suite.execNative(QStringLiteral("insert into demo_item values (1, 'alpha', 10)"));
        update.insertSql().setText(QStringLiteral("insert into demo_item (id, name, price) values (:id, :name, :price)"));
        update.modifySql().setText(QStringLiteral("update demo_item set name = :name, price = :price where id = :OLD_id"));
        update.deleteSql().setText(QStringLiteral("delete from demo_item where id = :OLD_id"));
        query.sql().setText(QStringLiteral("select id, name, price from demo_item order by id"));
        // With cached updates a post stays in the query until it is applied through the statements
        // above, so what the query shows and what the table holds can differ; the tests compare
        // the two.
        query.setCachedUpdates(true);
        query.setUpdateObject(&update);
        // Numbered when posted, so a new row nobody typed in stays all null.
        query.beforePost = [](db::Query& q) {
            // An existing row keeps its ID, so editing alpha still posts 1, while the first new
            // row posted in a run gets 100. The hook captures nothing and can reach nextId because
            // it is static.
            if (q.fieldByName(QStringLiteral("ID")).isNull())
                q.fieldByName(QStringLiteral("ID")).setAsInteger(nextId++);
        };
        openAs(QLatin1String(suite::DemoGenerator::kUserAll));
    }

    // The form goes first, as its controls are bound to the query; the query is closed while its
    // connection still exists. The new connection must be open before the query is.
    void openAs(const QString& user)
    {
        form.reset();
        query.close();
        database.reset();
        database = suite.open(user);
        query.open();
        form.reset(ui::Form::create<OldDetail>());
    }

    // Re-opens the query after a change of the table's schema.
    void withTrigger(const QString& sql)
    {
        // Closed during the change so that no open cursor of the query stands in the way of the
        // schema statement.
        query.close();
        suite.execNative(sql);
        query.open();
    }

    // Reads outside the form's connection, so a change not yet committed there does not show.
    QVariant stored(const QString& sql) { return suite.nativeValue(sql); }
    // Replaces the whole text. An empty text sends no key at all and just leaves the old one
    // selected.
    static void typeInto(QWidget* control, const QString& text)
    {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }

    // Shared by all tests of the run and not reset between them, so no test may expect a
    // particular new ID.
    static inline qint64 nextId = 100;
    // The order matters at the end, when members go in reverse: the form before the query it is
    // bound to, the query before its update object and connection, and the suite database last.
    SuiteFixture suite{referenceDataOnly()};
    std::unique_ptr<db::Database> database;
    db::UpdateSql update;
    db::Query query{QStringLiteral("Data_Base")};
    std::unique_ptr<OldDetail> form;
    test::UiDriver driver;
};

// Presses Ctrl+S with the focus still in the name box, so the save itself has to bring the typed
// text into the record.
TEST_F(DetailGrid2, SavingWritesTheTextStillBeingTyped)
{
    int exits = 0;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        // The box's exit rule must run exactly once over saving and closing: zero would mean it
        // was skipped, two that leaving the box was handled twice.
        d.dbName->onExit = [&](QObject*) { ++exits; };
        d.dbName->setFocus();
        QTest::keyClick(d.dbName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d.dbName, QStringLiteral("omega"));
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
    });
    // No Esc is sent in the step: a successful save closes the form, which lets this call return.
    form->AlteraRegistro(query);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select name from demo_item where id = 1")).toString(),
              QStringLiteral("omega"));
}

TEST_F(DetailGrid2, DeletionAlwaysAsks)
{
    // The first No must leave the row in place, or the second call would have nothing to ask
    // about.
    driver.answer(ui::mrNo);
    form->ExcluiRegistro(query);
    driver.answer(ui::mrYes);
    form->ExcluiRegistro(query);
    EXPECT_EQ(driver.dialogTexts(), (QStringList{"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_EQ(suite.nativeValue(QStringLiteral("select count(*) from demo_item")).toInt(), 0);
}

// Insert pressed inside the detail saves the current row and begins another. Here that happens
// within a transaction the caller had already started.
TEST_F(DetailGrid2, SaveAndNewCommitsTheCallersTransactionAndStartsAnotherRow)
{
    database->startTransaction();  // the caller's own: the save joins it and ends it
    QList<bool> hookCalls;
    bool hookInTransaction = false;
    // Called with false for a save and true for a deletion, after the write but before the commit,
    // which is why the transaction is still open here.
    form->OnCommit = [&](bool deleting) {
        hookCalls << deleting;
        hookInTransaction = database->inTransaction();
    };
    db::DataSetState stateAfterNew = db::DataSetState::Inactive;
    int showsOnNew = 0;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        typeInto(d.dbName, QStringLiteral("gamma"));
        // Typed with a decimal comma, as the user would; it is stored as 30.5.
        typeInto(d.dbPrice, QStringLiteral("30,5"));
        // Opening the form has already run the show handler, so only the difference made by Insert
        // is of interest.
        const int shows = d.shows;
        test::UiDriver::press(Qt::Key_Insert);
        stateAfterNew = query.state();
        showsOnNew = d.shows - shows;
        test::UiDriver::press(Qt::Key_Escape);  // nothing typed in the new row: no question
    });
    form->NovoRegistro(query);
    // Read on another connection: the row is committed, not only written.
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where price = 30.5")).toString(), QStringLiteral("gamma"));
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(hookCalls, QList<bool>{false});
    EXPECT_TRUE(hookInTransaction);
    // One save for gamma; closing on the untouched second row must not add another.
    EXPECT_EQ(form->saves, 1);
    EXPECT_EQ(stateAfterNew, db::DataSetState::Insert);
    EXPECT_EQ(showsOnNew, 1) << "the show handler prepares the next row";
    EXPECT_TRUE(driver.dialogs().isEmpty());
    EXPECT_EQ(query.state(), db::DataSetState::Browse);
    // Two rows remain: alpha from SetUp and gamma.
    EXPECT_EQ(query.recordCount(), 2) << "the empty new row is dropped";
}

// One way for a save to fail, with what the user is shown. The three flags act at different
// stages: leaving the box, writing the row, and the hook before the commit.
struct SaveFailure {
    const char* what;
    bool clearName;      // NAME is NOT NULL: the database refuses the row
    bool failingHook;    // OnCommit fails after the row was written
    bool failingExit;    // the price's exit rule refuses (silently) before any database work
    bool errorShown;
};

void PrintTo(const SaveFailure& c, std::ostream* os)
{
    *os << c.what;
}

class DetailGrid2SaveFailure : public DetailGrid2, public ::testing::WithParamInterface<SaveFailure> {};

// Whatever stage the save fails at, the outcome must be the same: form open, focus where it was,
// 99 still in the record, no transaction left and 10 in the table.
TEST_P(DetailGrid2SaveFailure, RollsBackAndStaysInEditWithTheUsersValues)
{
    const SaveFailure& c = GetParam();
    // Installed for each case, but it throws only when the hook is the one meant to fail.
    form->OnCommit = [&](bool) {
        if (c.failingHook)
            throw db::DbError(QStringLiteral("ORA-20001: recusado"));
    };
    bool stillOpen = false;
    QWidget* focusAfter = nullptr;
    QWidget* focusBefore = nullptr;
    db::DataSetState stateAfter = db::DataSetState::Inactive;
    double priceAfter = 0;
    // Starts as true so that a step that never ran cannot pass the check below.
    bool inTransactionAfter = true;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        // Set before typing. In this case the focus stays in the price box, so its exit rule first
        // runs when Ctrl+S finishes the edit.
        if (c.failingExit)
            d.dbPrice->onExit = [](QObject*) { ui::abort(); };
        typeInto(d.dbPrice, QStringLiteral("99"));
        if (c.clearName) {
            typeInto(d.dbName, QString());
            // Typing an empty text only selects the old one; Delete is what removes it.
            QTest::keyClick(d.dbName, Qt::Key_Delete);
        }
        focusBefore = test::UiDriver::focused();
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
        // Lets waiting events run first, so that the focus and visibility read below are final.
        test::UiDriver::settle();
        stillOpen = f.isVisible();
        focusAfter = test::UiDriver::focused();
        stateAfter = query.state();
        priceAfter = query.fieldByName(QStringLiteral("PRICE")).asFloat();
        inTransactionAfter = database->inTransaction();
        // Otherwise the rule would abort again when the price box is left, and the form could not
        // close.
        d.dbPrice->onExit = nullptr;
        driver.answer(ui::mrNo);  // leave without saving
    });
    form->AlteraRegistro(query);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(focusAfter, focusBefore);
    EXPECT_EQ(stateAfter, db::DataSetState::Edit);
    EXPECT_DOUBLE_EQ(priceAfter, 99);
    EXPECT_FALSE(inTransactionAfter);
    ASSERT_FALSE(driver.dialogs().isEmpty());  // at least the close question
    // Only the first dialog tells the cases apart: an error message when the database or the hook
    // refused, the close question straight away when the exit rule aborted silently.
    EXPECT_EQ(driver.dialogs()[0].type == ui::MsgDlgType::Error, c.errorShown);
    EXPECT_EQ(stored(QStringLiteral("select price from demo_item where id = 1")).toDouble(), 10);
    EXPECT_FALSE(query.updatesPending());
}

// Leaving the price as the focused box in the last two cases and the name in the first also checks
// that the focus returns to either one.
INSTANTIATE_TEST_SUITE_P(DetailGrid2, DetailGrid2SaveFailure,
                         ::testing::Values(SaveFailure{"database refuses", true, false, false, true},
                                           SaveFailure{"commit hook fails", false, true, false, true},
                                           SaveFailure{"exit rule refuses", false, false, true, false}));

// One way of closing a changed form: where the text is when Esc is pressed, the answer given, and
// what must be left afterwards.
struct CloseCase {
    const char* what;
    bool leaveTheEdit;   // Tab to the next control before Esc
    int answer;          // 0: no question expected
    bool staysOpen;
    const char* storedName;
    int saves;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.what;
}

class DetailGrid2Close : public DetailGrid2, public ::testing::WithParamInterface<CloseCase> {};

// Esc used to drop the text still being typed in the focused box without a
// question: this form is the base of the request form.
TEST_P(DetailGrid2Close, TheQuestionSeesTheTextStillBeingTyped)
{
    const CloseCase& c = GetParam();
    bool openAfterEsc = false;
    QString keptText;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        typeInto(d.dbName, QStringLiteral("changed"));
        if (c.leaveTheEdit)
            test::UiDriver::press(Qt::Key_Tab);
        if (c.answer)
            driver.answer(c.answer);
        test::UiDriver::press(Qt::Key_Escape);
        test::UiDriver::settle();
        openAfterEsc = f.isVisible();
        keptText = d.dbName->text();
        // Only Cancel leads here. The form has to be closed from this step, since AlteraRegistro
        // does not return while it is open.
        if (openAfterEsc) {
            driver.answer(ui::mrNo);  // and leave without saving
            f.setModalResult(ui::mrCancel);
        }
    });
    form->AlteraRegistro(query);
    if (c.answer) {
        // An ASSERT, because the next lines index the first dialog and must not run on an empty
        // list.
        ASSERT_FALSE(driver.dialogs().isEmpty());
        EXPECT_EQ(driver.dialogs()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        EXPECT_EQ(driver.dialogs()[0].buttons, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No | ui::MsgDlgBtn::Cancel);
    } else {
        EXPECT_TRUE(driver.dialogs().isEmpty());
    }
    EXPECT_EQ(openAfterEsc, c.staysOpen);
    if (c.staysOpen) {
        EXPECT_EQ(keptText, QStringLiteral("changed"));
    }
    // A Yes has to go through the derived Grava, which counts 1; No and Cancel leave 0.
    EXPECT_EQ(form->saves, c.saves);
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(),
              QString::fromLatin1(c.storedName));
    EXPECT_FALSE(query.updatesPending());
    EXPECT_EQ(query.state(), db::DataSetState::Browse);
}

// Here the descriptions become part of the test names, which allow no spaces or punctuation; that
// is why they are run together, unlike those of the other suites.
INSTANTIATE_TEST_SUITE_P(
    DetailGrid2, DetailGrid2Close,
    ::testing::Values(CloseCase{"CancelKeepsTheFormAndTheText", true, ui::mrCancel, true, "alpha", 0},
                      CloseCase{"NoDiscards", true, ui::mrNo, false, "alpha", 0},
                      CloseCase{"TextStillInTheEditIsAskedAboutAndSavedOnYes", false, ui::mrYes, false, "changed", 1},
                      CloseCase{"TextStillInTheEditIsDroppedOnNo", false, ui::mrNo, false, "alpha", 0},
                      CloseCase{"YesSavesThroughTheScreensOwnSave", true, ui::mrYes, false, "changed", 1}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.what); });

// Where the deletion fails: in the database itself, or in the commit hook after the row was
// deleted.
struct DeleteFailure {
    const char* what;
    bool refusedByDatabase;
};

void PrintTo(const DeleteFailure& c, std::ostream* os)
{
    *os << c.what;
}

class DetailGrid2DeleteFailure : public DetailGrid2, public ::testing::WithParamInterface<DeleteFailure> {};

// Confirms a deletion that then fails. Unlike a failed save, which is reported in the open form,
// the error here reaches the caller as an exception.
TEST_P(DetailGrid2DeleteFailure, RollsBackAndLeavesTheRow)
{
    const DeleteFailure& c = GetParam();
    // The trigger makes the DELETE itself fail. It is created after SetUp has opened the query, so
    // the query is reopened around it.
    if (c.refusedByDatabase)
        withTrigger(QStringLiteral("create trigger demo_item_keep before delete on demo_item "
                                   "begin select raise(abort, 'ORA-02292: child record found'); end"));
    QList<bool> hookCalls;
    // Records the call before throwing, so the list tells whether the deletion got as far as the
    // hook.
    form->OnCommit = [&](bool deleting) {
        hookCalls << deleting;
        throw db::DbError(QStringLiteral("ORA-20001: recusado"));
    };
    driver.answer(ui::mrYes);
    EXPECT_THROW(form->ExcluiRegistro(query), db::DbError);
    // No call when the database refused the row; one call with true when the hook did the
    // refusing.
    EXPECT_EQ(hookCalls, c.refusedByDatabase ? QList<bool>{} : QList<bool>{true});
    // The row must be back in the query as well as in the table, with no deletion left pending.
    EXPECT_EQ(query.recordCount(), 1);
    EXPECT_TRUE(query.locate(QStringLiteral("ID"), {1}));
    EXPECT_FALSE(query.updatesPending());
    EXPECT_FALSE(database->inTransaction());
    EXPECT_EQ(stored(QStringLiteral("select count(*) from demo_item")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(DetailGrid2, DetailGrid2DeleteFailure,
                         ::testing::Values(DeleteFailure{"database refuses", true},
                                           DeleteFailure{"commit hook fails", false}));

// Opens the same form view-only twice and then for a new record, so a state left over from one
// opening would show up in the next.
TEST_F(DetailGrid2, AViewOnlyOpeningDisablesEveryMenuItemButExitAndTheNextNewRecordRestoresThem)
{
    // Replaces the connection and the form SetUp made with ones for a user who may not change
    // records.
    openAs(QLatin1String(suite::DemoGenerator::kUserNoUpdate));
    // The second round checks that closing the first view-only opening did not leave the commands
    // enabled or the form in another state.
    for (int opening = 0; opening < 2; ++opening) {
        driver.whenModalShown([&](ui::Form& f) {
            auto& d = static_cast<OldDetail&>(f);
            EXPECT_FALSE(d.B_Novo->isEnabled());
            EXPECT_FALSE(d.B_Grava->isEnabled());
            EXPECT_TRUE(d.B_Sair->isEnabled());
            EXPECT_FALSE(d.Novo1->isEnabled());
            EXPECT_FALSE(d.Grava1->isEnabled());
            EXPECT_TRUE(d.Sair1->isEnabled());
            EXPECT_FALSE(d.Adiciona1->isEnabled()) << "no exception for the insert right in this generation";
            EXPECT_FALSE(d.Modifica1->isEnabled());
            EXPECT_FALSE(d.Exclui1->isEnabled());
            EXPECT_TRUE(d.children->isReadOnly());
            // Typing, leaving the box and closing would bring up the question on a form that can
            // be changed; here none may come and the name stays alpha.
            typeInto(d.dbName, QStringLiteral("typed"));
            test::UiDriver::press(Qt::Key_Tab);
            test::UiDriver::press(Qt::Key_Escape);
        });
        query.first();
        form->AlteraRegistro(query);
        EXPECT_TRUE(driver.dialogs().isEmpty()) << "no save question without the change right";
        EXPECT_EQ(query.state(), db::DataSetState::Browse);
    }
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(), QStringLiteral("alpha"));

    const int showsBefore = form->shows;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        EXPECT_TRUE(d.B_Novo->isEnabled());
        EXPECT_TRUE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.Novo1->isEnabled());
        EXPECT_TRUE(d.Adiciona1->isEnabled());
        EXPECT_TRUE(d.Exclui1->isEnabled());
        EXPECT_FALSE(d.children->isReadOnly());
        test::UiDriver::press(Qt::Key_Escape);
    });
    // The same user may still insert, so this opening has to give back the commands and the child
    // grid that the view-only ones had disabled.
    form->NovoRegistro(query);
    EXPECT_EQ(form->shows, showsBefore + 1) << "the show handler is back";
    EXPECT_EQ(form->SavedObjectsCount(), 0);
}

TEST_F(DetailGrid2, AReadingOnlyOpeningDisablesSavingAndEnablesItAfterwardsWhateverItWas)
{
    int commits = 0;
    form->OnCommit = [&](bool) { ++commits; };
    // Disabled beforehand on purpose: if the form restored the earlier states, these two would
    // still be disabled at the end. The checks below expect them enabled.
    form->B_Novo->setEnabled(false);
    form->Grava1->setEnabled(false);
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.B_Novo->isEnabled());
        EXPECT_FALSE(d.Novo1->isEnabled());
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
        test::UiDriver::press(Qt::Key_Escape);
    });
    form->ConsultaRegistro(query);
    // Adds the two counters so that a save through either the override or the hook makes the sum
    // differ from 0.
    EXPECT_EQ(form->saves + commits, 0) << "a disabled command's shortcut does nothing";
    for (QWidget* button : {static_cast<QWidget*>(form->B_Grava), static_cast<QWidget*>(form->B_Novo)})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    EXPECT_TRUE(form->Grava1->isEnabled());
    EXPECT_TRUE(form->Novo1->isEnabled());
}

// A reading-only opening used to disable only the save commands: the boxes
// took typing, and the close question saved what was pending on Yes.
TEST_F(DetailGrid2, AReadingOnlyOpeningRefusesTypingAndNeverSaves)
{
    // Leaves a change posted in the query but not applied, so the query says pending while the
    // table still says alpha. The opening below must neither add to it, save it nor discard it.
    query.first();
    query.edit();
    query.fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("pending"));
    query.post();
    ASSERT_TRUE(query.updatesPending());
    QString shownAfterTyping;
    bool saveStopped = false;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<OldDetail&>(f);
        typeInto(d.dbName, QStringLiteral("typed"));
        shownAfterTyping = d.dbName->text();
        EXPECT_EQ(query.state(), db::DataSetState::Browse);
        // Calls the save directly, past the disabled commands, and expects it to stop itself.
        // Catching the exception here lets the step go on to close the form.
        try {
            d.Grava();
        } catch (const db::SilentAbort&) {
            saveStopped = true;
        }
        // Makes a wrong question visible twice over: it would be listed among the dialogs, and its
        // Yes could write pending to the table.
        driver.answer(ui::mrYes);  // were the close question asked
        test::UiDriver::press(Qt::Key_Escape);
    });
    form->ConsultaRegistro(query);
    // The box still shows the caller's pending value, so none of the typed characters were taken.
    EXPECT_EQ(shownAfterTyping, QStringLiteral("pending"));
    EXPECT_TRUE(saveStopped);
    EXPECT_TRUE(driver.dialogs().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(), QStringLiteral("alpha"));
    EXPECT_TRUE(query.updatesPending()) << "the caller's pending change is the caller's";
    EXPECT_FALSE(query.isReadOnly()) << "the query is given back as it was";
}

} // namespace
