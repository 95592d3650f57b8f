// The detail form over a caller's cached-updates query on the suite database:
// saving in a transaction, the close question, deletion, rights and the
// view-only display.
#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/DataSource.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SilentAbort.h"
#include "db/UpdateSql.h"
#include "framework/TF_DetailGrid5.h"
#include "grid/TableView.h"
#include "ui/Abort.h"
#include "ui/DBEdit.h"
#include "ui/MenuItem.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small derived screen: two edits bound once to the form's data source (which
// follows the caller's query) and a child grid.
class ItemDetail : public TF_DetailGrid5 {
public:
    ItemDetail()
    {
        dbName = new ui::DBEdit(clientArea(), QStringLiteral("DBEdit1"));
        dbPrice = new ui::DBEdit(clientArea(), QStringLiteral("DBEdit2"));
        children = new grid::TableView(clientArea());
        clientLayout()->addWidget(dbName);
        clientLayout()->addWidget(dbPrice);
        clientLayout()->addWidget(children);
        dbName->bind(&DS_MainTable(), QStringLiteral("NAME"));
        dbPrice->bind(&DS_MainTable(), QStringLiteral("PRICE"));
        dbName->setFocus();
    }
    void FormShow(QObject* Sender) override
    {
        // The base handler runs first and the count follows, so a show whose base handler throws
        // is not counted. The view-only test compares this count before and after an opening.
        TF_DetailGrid5::FormShow(Sender);
        ++shows;
    }
    ui::DBEdit* dbName;
    ui::DBEdit* dbPrice;
    grid::TableView* children;
    int shows = 0;
};

class DetailForm : public ::testing::Test {
protected:
    // Opens as kUserAll by default. A test that needs another user calls openAs again, which
    // rebuilds the database, query and form but leaves the fixture's tables alone.
    void SetUp() override { openAs(QLatin1String(suite::DemoGenerator::kUserAll)); }

    void openAs(const QString& user)
    {
        // The order matters on a second call: the form goes before the query its data source may
        // still point at, and the query before the database it was opened on.
        form.reset();
        query.reset();
        database.reset();
        database = suite.open(user);
        update.insertSql().setText(QStringLiteral("insert into demo_item (id, name, price) values (:id, :name, :price)"));
        // The where clause finds the row by :OLD_id and the set list leaves id out, so an edit
        // cannot move a row to another key.
        update.modifySql().setText(QStringLiteral("update demo_item set name = :name, price = :price where id = :OLD_id"));
        update.deleteSql().setText(QStringLiteral("delete from demo_item where id = :OLD_id"));
        query = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        query->sql().setText(QStringLiteral("select id, name, price from demo_item order by id"));
        // With cached updates a post changes just the query's cache. The statements of the update
        // object run when the cache is applied, which is why tests compare the query with the
        // stored rows.
        query->setCachedUpdates(true);
        query->setUpdateObject(&update);
        // Numbered when posted, so a new row nobody typed in stays all null.
        query->beforePost = [](db::Query& q) {
            // The null check keeps the id of an edited row; a new row gets the next number.
            // Without it, posting a change to row 1 would renumber that row.
            if (q.fieldByName(QStringLiteral("ID")).isNull())
                q.fieldByName(QStringLiteral("ID")).setAsInteger(nextId++);
        };
        // This select needs demo_item to exist already, so a fixture derived from this one must
        // create the table before it calls SetUp here.
        query->open();
        form.reset(ui::Form::create<ItemDetail>());
    }

    // Reads past the form's query, so a test sees what reached the database and not what is still
    // in the query's cache.
    QVariant stored(const QString& sql) { return suite.nativeValue(sql); }
    // Ctrl+A selects the old content, so the typed text replaces it instead of being added to it.
    // The keys go to the control as a user's would, so the edit's own key handling takes part.
    void typeInto(QWidget* control, const QString& text)
    {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    }

    // Starts at 100, clear of the ids 1 and 2 that the fixture inserts. It is static and runs on
    // from test to test, so no test should expect a certain id.
    static inline qint64 nextId = 100;
    // Members are destroyed from the bottom up: the form before the query, the query before the
    // update object it points at, and the database before the suite that opened it. Keep this
    // order when adding members.
    SuiteFixture suite{makeOptions()};
    std::unique_ptr<db::Database> database;
    db::UpdateSql update;
    std::unique_ptr<db::Query> query;
    std::unique_ptr<ItemDetail> form;
    test::UiDriver driver;

    static SuiteFixture::Options makeOptions()
    {
        SuiteFixture::Options options;
        options.demoData = false;
        return options;
    }
};

// The table is created once per fixture, on the fixture's own connection.
class DetailFormWithTable : public DetailForm {
protected:
    void SetUp() override
    {
        suite.execNative(QStringLiteral(
            "create table demo_item (id integer primary key, name text not null, price real)"));
        suite.execNative(QStringLiteral("insert into demo_item values (1, 'alpha', 10)"));
        suite.execNative(QStringLiteral("insert into demo_item values (2, 'beta', 20)"));
        // Comes last because the base SetUp opens the query on demo_item: the table and its two
        // rows must be there by then.
        DetailForm::SetUp();
    }
};

TEST_F(DetailFormWithTable, SaveAndCloseAppliesTheNewRowInATransaction)
{
    // The step is registered before NovoRegistro because that call is modal and returns when the
    // form has closed. The step runs in between, so the locals it captures by reference are still
    // alive.
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        typeInto(d.dbName, QStringLiteral("gamma"));
        // Typed with a decimal comma; the check below looks for 30.5 in the database, so the edit
        // must have read the comma as the decimal separator.
        typeInto(d.dbPrice, QStringLiteral("30,5"));
        // Nothing else in the step closes the form, so Ctrl+S has to save and also end the modal
        // call.
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
    });
    form->NovoRegistro(*query);
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where price = 30.5")).toString(), QStringLiteral("gamma"));
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_FALSE(query->updatesPending());
    EXPECT_FALSE(database->inTransaction());
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

// The screen binds its controls once, in its constructor: what they show and
// edit is the query of each opening.
TEST_F(DetailFormWithTable, TheControlsFollowTheQueryOfEachOpening)
{
    db::Query other(QStringLiteral("Data_Base"));
    other.sql().setText(QStringLiteral("select id, name, price from demo_item where id = 2"));
    other.setCachedUpdates(true);
    other.setUpdateObject(&update);
    other.open();
    QStringList shown;
    const auto readName = [&](ui::Form& f) {
        shown << static_cast<ItemDetail&>(f).dbName->text();
        test::UiDriver::press(Qt::Key_Escape);
    };
    // A step is registered anew before each opening. The first opening shows row 1 of the ordered
    // query, the second the single row 2 of the other one.
    driver.whenModalShown(readName);
    form->AlteraRegistro(*query);
    driver.whenModalShown(readName);
    form->AlteraRegistro(other);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("alpha"), QStringLiteral("beta")}));
    // The form still holds the query of its last opening after it has closed, here the local one.
    EXPECT_EQ(form->MainTable(), &other);
    EXPECT_EQ(form->DS_MainTable().dataSet(), &other);
}

TEST_F(DetailFormWithTable, ClosingANewRecordWithoutTypingAsksNothingAndDropsTheRow)
{
    driver.whenModalShown([](ui::Form&) { test::UiDriver::press(Qt::Key_Escape); });
    form->NovoRegistro(*query);
    EXPECT_TRUE(driver.dialogs().isEmpty());
    // The row that NovoRegistro inserted is gone again: 2 rows before, 3 while the form was open,
    // 2 after.
    EXPECT_EQ(query->recordCount(), 2);
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
}

// One answer to the close question with its outcome: whether the form is still open after Esc, and
// which name the database holds for row 1 in the end.
struct CloseAnswerCase {
    int answer;
    bool staysOpen;
    const char* storedName;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in a failure,
// instead of dumping the struct's bytes.
void PrintTo(const CloseAnswerCase& c, std::ostream* os)
{
    *os << "answer " << c.answer;
}

class DetailFormCloseAnswer : public DetailFormWithTable, public ::testing::WithParamInterface<CloseAnswerCase> {};

TEST_P(DetailFormCloseAnswer, ActsOnTheCloseQuestionsAnswer)
{
    const CloseAnswerCase& c = GetParam();
    bool openAfterEsc = false;
    QString keptText;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        typeInto(d.dbName, QStringLiteral("changed"));
        // Queued before Esc, because the question is itself modal and has to find its answer
        // waiting.
        driver.answer(c.answer);
        test::UiDriver::press(Qt::Key_Escape);
        test::UiDriver::settle();
        // Read inside the step: once AlteraRegistro has returned the form is closed for all three
        // answers, and the difference would be lost.
        openAfterEsc = f.isVisible();
        keptText = d.dbName->text();
        // After Cancel the form is still open and AlteraRegistro would not return. Setting the
        // modal result closes it, and since the edit is still unsaved, a No is queued for the
        // question that comes again.
        if (openAfterEsc) {
            driver.answer(ui::mrNo);  // and leave without saving
            f.setModalResult(ui::mrCancel);
        }
    });
    form->AlteraRegistro(*query);
    // An ASSERT, because the next lines index the first dialog and an empty list would be read out
    // of bounds.
    ASSERT_FALSE(driver.dialogs().isEmpty());
    EXPECT_EQ(driver.dialogs()[0].text, QStringLiteral("Dados alterados. Deseja gravar o registro?"));
    EXPECT_EQ(driver.dialogs()[0].buttons, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No | ui::MsgDlgBtn::Cancel);
    EXPECT_EQ(openAfterEsc, c.staysOpen);
    if (c.staysOpen) {
        EXPECT_EQ(keptText, QStringLiteral("changed"));
    }
    // Cancel also ends with alpha, as that case leaves with No afterwards; just Yes writes the new
    // name.
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(),
              QString::fromLatin1(c.storedName));
    EXPECT_FALSE(query->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(DetailForm, DetailFormCloseAnswer,
                         ::testing::Values(CloseAnswerCase{ui::mrCancel, true, "alpha"},
                                           CloseAnswerCase{ui::mrNo, false, "alpha"},
                                           CloseAnswerCase{ui::mrYes, false, "changed"}));

TEST_F(DetailFormWithTable, AFailedSaveRollsBackAndStaysInEditWithTheUsersValues)
{
    bool stillOpen = false;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        // A valid price goes in together with the emptied name. The save fails as a whole, so 99
        // must stay in the edited row while the database keeps 10.
        typeInto(d.dbPrice, QStringLiteral("99"));
        d.dbName->setFocus();
        QTest::keyClick(d.dbName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d.dbName, Qt::Key_Delete);  // NAME is NOT NULL
        d.B_Grava->click();
        test::UiDriver::settle();
        stillOpen = f.isVisible();
        // Checked while the form is still open, since answering No on the way out discards the
        // edit.
        EXPECT_EQ(query->state(), db::DataSetState::Edit);
        EXPECT_DOUBLE_EQ(query->fieldByName(QStringLiteral("PRICE")).asFloat(), 99);
        driver.answer(ui::mrNo);
    });
    form->AlteraRegistro(*query);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(database->inTransaction());
    // At least one and not exactly one: the close question may follow the error, so just the first
    // dialog is examined.
    ASSERT_GE(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs()[0].type, ui::MsgDlgType::Error);
    EXPECT_EQ(stored(QStringLiteral("select price from demo_item where id = 1")).toDouble(), 10);
}

TEST_F(DetailFormWithTable, AnExitRuleThatFailsStopsTheSaveBeforeAnyDatabaseWork)
{
    int exits = 0;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        // Stands for a screen's own check on leaving the box. It counts its runs and then aborts,
        // which must stop the save and leave the focus in the box.
        d.dbPrice->onExit = [&](QObject*) {
            ++exits;
            ui::abort();
        };
        typeInto(d.dbPrice, QStringLiteral("77"));
        d.B_Grava->click();
        test::UiDriver::settle();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), d.dbPrice);
        // Taken off before the form is left, so that closing does not run the rule again and the
        // count below stays at 1.
        d.dbPrice->onExit = nullptr;
        driver.answer(ui::mrNo);
    });
    form->AlteraRegistro(*query);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stored(QStringLiteral("select price from demo_item where id = 1")).toDouble(), 10);
}

// When ask is true the dialog is shown and gets answer; otherwise given is passed in as the
// decision. The field that does not apply is 0.
struct DeleteCase {
    bool ask;
    int given;
    int answer;
    bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << (c.ask ? "asked, answer " : "not asked, given ") << (c.ask ? c.answer : c.given);
}

class DetailFormDelete : public DetailFormWithTable, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DetailFormDelete, DeletesOnlyOnYes)
{
    const DeleteCase& c = GetParam();
    // Queued just for the cases that ask, so that the others run without a waiting answer.
    if (c.ask)
        driver.answer(c.answer);
    // The query has just been opened in id order and stands on its first row, so the record
    // deleted is id 1, the one counted below.
    form->ExcluiRegistro(*query, c.ask, c.given);
    EXPECT_EQ(stored(QStringLiteral("select count(*) from demo_item where id = 1")).toInt(), c.deleted ? 0 : 1);
    EXPECT_EQ(driver.dialogTexts(), c.ask ? QStringList{"Deseja excluir registro?"} : QStringList{});
}

// The case with given 0 shows that no decision counts as a refusal: without asking, nothing short
// of mrYes deletes.
INSTANTIATE_TEST_SUITE_P(DetailForm, DetailFormDelete,
                         ::testing::Values(DeleteCase{false, ui::mrNo, 0, false}, DeleteCase{false, 0, 0, false},
                                           DeleteCase{false, ui::mrYes, 0, true}, DeleteCase{true, 0, ui::mrNo, false},
                                           DeleteCase{true, 0, ui::mrYes, true}));

TEST_F(DetailFormWithTable, ADeletionTheDatabaseRefusesLeavesTheRow)
{
    query->close();
    // The trigger makes SQLite refuse each delete on the table, with a message worded like
    // Oracle's error for a row that still has children.
    suite.execNative(QStringLiteral("create trigger demo_item_keep before delete on demo_item "
                                    "begin select raise(abort, 'ORA-02292: child record found'); end"));
    query->open();
    // The error has to reach the caller, but after the form has cleaned up: the row is back in the
    // query, nothing is pending and the transaction has ended.
    EXPECT_THROW(form->ExcluiRegistro(*query, false, ui::mrYes), db::DbError);
    EXPECT_EQ(query->recordCount(), 2);
    EXPECT_TRUE(query->locate(QStringLiteral("ID"), {1}));
    EXPECT_FALSE(query->updatesPending());
    EXPECT_FALSE(database->inTransaction());
}

TEST_F(DetailFormWithTable, AViewOnlyOpeningDisablesCommandsAndTheNextNewRecordRestoresThem)
{
    openAs(QLatin1String(suite::DemoGenerator::kUserNoUpdate));
    // Gives the item a known enabled state beforehand, so that finding it enabled in the new
    // record below proves a restored state.
    form->Modifica1->setEnabled(true);
    // Two view-only openings in a row: the second must not record the already disabled commands as
    // their normal state, or the new record below would get them back disabled.
    for (int opening = 0; opening < 2; ++opening) {
        driver.whenModalShown([&](ui::Form& f) {
            auto& d = static_cast<ItemDetail&>(f);
            EXPECT_FALSE(d.B_Novo->isEnabled());
            EXPECT_FALSE(d.B_Grava->isEnabled());
            EXPECT_TRUE(d.B_Sair->isEnabled());
            EXPECT_FALSE(d.Novo1->isEnabled());
            EXPECT_TRUE(d.Sair1->isEnabled());
            EXPECT_TRUE(d.Adiciona1->isEnabled());   // the insert right stays
            EXPECT_FALSE(d.Modifica1->isEnabled());
            EXPECT_TRUE(d.children->isReadOnly());
            typeInto(d.dbName, QStringLiteral("typed"));
            test::UiDriver::press(Qt::Key_Escape);
        });
        // Puts both openings on row 1, the row whose stored name is checked after the loop.
        query->first();
        form->AlteraRegistro(*query);
        EXPECT_TRUE(driver.dialogs().isEmpty());  // no save question without the change right
        EXPECT_EQ(query->state(), db::DataSetState::Browse);
    }
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(), QStringLiteral("alpha"));

    int showsBefore = form->shows;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        EXPECT_TRUE(d.B_Novo->isEnabled());
        EXPECT_TRUE(d.B_Grava->isEnabled());
        EXPECT_TRUE(d.Novo1->isEnabled());
        EXPECT_TRUE(d.Modifica1->isEnabled());
        EXPECT_FALSE(d.children->isReadOnly());
        test::UiDriver::press(Qt::Key_Escape);
    });
    form->NovoRegistro(*query);
    EXPECT_EQ(form->shows, showsBefore + 1);  // the show handler is back
    // Zero means that no saved state is left over, so a later opening starts from the commands as
    // they are.
    EXPECT_EQ(form->SavedObjectsCount(), 0);
}

TEST_F(DetailFormWithTable, AReadingOnlyOpeningDisablesSavingAndGivesEachCommandBackItsState)
{
    int saves = 0;
    form->OnCommit = [&](bool) { ++saves; };
    // One command is disabled in advance, to tell giving back the earlier state from simply
    // enabling them all.
    form->B_Novo->setEnabled(false);
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        EXPECT_FALSE(d.B_Grava->isEnabled());
        EXPECT_FALSE(d.Grava1->isEnabled());
        EXPECT_FALSE(d.Novo1->isEnabled());
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
        test::UiDriver::press(Qt::Key_Escape);
    });
    form->ConsultaRegistro(*query);
    EXPECT_EQ(saves, 0) << "a disabled command's shortcut does nothing";
    EXPECT_FALSE(form->B_Novo->isEnabled()) << "disabled before, disabled after";
    EXPECT_TRUE(form->B_Grava->isEnabled());
    EXPECT_TRUE(form->Grava1->isEnabled());
    EXPECT_TRUE(form->Novo1->isEnabled());
}

// A reading-only opening used to disable only the save commands: the boxes
// took typing, and the close question saved what was pending on Yes.
TEST_F(DetailFormWithTable, AReadingOnlyOpeningRefusesTypingAndNeverSaves)
{
    // Leaves a change that is posted to the cache but not applied: the query shows pending while
    // the database still holds alpha.
    query->first();
    query->edit();
    query->fieldByName(QStringLiteral("NAME")).setAsString(QStringLiteral("pending"));
    query->post();
    ASSERT_TRUE(query->updatesPending());
    QString shownAfterTyping;
    bool saveStopped = false;
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<ItemDetail&>(f);
        typeInto(d.dbName, QStringLiteral("typed"));
        shownAfterTyping = d.dbName->text();
        // Still Browse after the keys, so typing did not even put the query into edit.
        EXPECT_EQ(query->state(), db::DataSetState::Browse);
        try {
            // Called directly, past the disabled button and menu item: Grava must refuse by
            // itself, and it does so with an exception that shows no message.
            d.Grava();
        } catch (const db::SilentAbort&) {
            saveStopped = true;
        }
        driver.answer(ui::mrYes);  // were the close question asked
        test::UiDriver::press(Qt::Key_Escape);
    });
    form->ConsultaRegistro(*query);
    EXPECT_EQ(shownAfterTyping, QStringLiteral("pending"));
    EXPECT_TRUE(saveStopped);
    EXPECT_TRUE(driver.dialogs().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("select name from demo_item where id = 1")).toString(), QStringLiteral("alpha"));
    EXPECT_TRUE(query->updatesPending()) << "the caller's pending change is the caller's";
    EXPECT_FALSE(query->isReadOnly()) << "the query is given back as it was";
    EXPECT_TRUE(query->canModify());
}

} // namespace
