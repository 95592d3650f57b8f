// The demonstration screen end to end on the suite database: a list derived
// from TF_EntryGrid5 (its own FormShow reading the rights from the server) and
// a detail form derived from TF_DetailGrid5, driven by keys and the mouse.
#include "DemoWarehouseDetail.h"
#include "DemoWarehouseList.h"

#include "support/SuiteFixture.h"
#include "support/UiDriver.h"

#include "db/Database.h"
#include "db/Query.h"
#include "grid/TableView.h"
#include "ui/DBEdit.h"
#include "ui/DBText.h"
#include "ui/MenuItem.h"
#include "ui/SpeedButton.h"

#include <QTest>
#include "framework/DBComboBox.h"
#include "framework/TF_FiltroGlobal2.h"
#include "ui/DBEdit.h"

#include <QApplication>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A function rather than a plain object because the fixture passes the options while its suite
// member is being initialised.
SuiteFixture::Options referenceDataOnly()
{
    SuiteFixture::Options options;
    options.demoData = false;
    return options;
}

// Code of the extra row SetUp inserts, which the tests below rename, filter for and delete.
constexpr int kSpareWarehouse = 90;

// Each test gets its own suite database, user connection and list. SetUp only prepares the rows; a
// test calls openAs to log in and show the screen, then drives it by keys or mouse and compares
// the grid with what the database holds.
class DemoScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A warehouse nothing refers to, so whether it may be deleted is up to the rights.
        suite.execNative(QStringLiteral("INSERT INTO talvo_mat__almoxarifado (codigo_almoxarifado, nome, codigo_empresa)"
                                        " VALUES (?1, 'ALMOXARIFADO PROVISÓRIO', 2)"),
                         {kSpareWarehouse});
        // Counted after the insert, so the spare row is included: a saved new row makes it
        // warehouses + 1, a deletion warehouses - 1.
        warehouses = stored(QStringLiteral("SELECT count(*) FROM talvo_mat__almoxarifado")).toInt();
    }

    // Shows the list modeless as the user, its grid focused, as a screen opened from a menu.
    void openAs(const char* user)
    {
        // The old list goes before the connection its queries use, and the new connection must be
        // open before the list is created and shown, since showing it reads from the database.
        list.reset();
        database.reset();
        database = suite.open(QLatin1String(user));
        list.reset(ui::Form::create<DemoWarehouseList>());
        list->show();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(test::UiDriver::activate(list.get()));
        grid()->setFocus();
    }

    grid::TableView* grid() const { return list->cxGridPrincipalDBTableView1; }
    QString gridText(int recNo, int column) const
    {
        // Record numbers start at 1 and model rows at 0, so record 1 is row 0. Column 0 is the
        // code, 1 the name and 2 the company, in the order the list adds them.
        return grid()->model()->index(recNo - 1, column).data().toString();
    }
    QVariant stored(const QString& sql, std::initializer_list<QVariant> values = {})
    {
        // Asks the suite database directly instead of the list's query, so a change the list
        // merely holds in memory does not count as stored.
        return suite.nativeValue(sql, values);
    }
    // Gives an invalid QVariant when no row has the code; the deletion checks rely on that.
    QVariant storedName(qint64 code)
    {
        return stored(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = ?1"), {code});
    }
    static void retype(QWidget* edit, const QString& text)
    {
        // Ctrl+A selects the old text, so the first character typed replaces it.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    // Members are destroyed in reverse order: the driver first, then the list, then its
    // connection, and the suite database last.
    SuiteFixture suite{referenceDataOnly()};
    int warehouses = 0;
    std::unique_ptr<db::Database> database;
    std::unique_ptr<DemoWarehouseList> list;
    test::UiDriver driver;
};

// Inserts a row by keyboard alone, from Insert in the list to Ctrl+S in the detail, and follows it
// from the proposed code to the stored row and the grid.
TEST_F(DemoScreen, TheListOpensWithItsRowsAndANewRowSavedInTheDetailJoinsIt)
{
    openAs(suite::DemoGenerator::kUserAll);
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(list->Q_Criterio_Filtro2().isActive()) << "the base FormShow ran";
    EXPECT_EQ(list->MainTable().recordCount(), warehouses);
    EXPECT_EQ(grid()->model()->rowCount(), warehouses);
    EXPECT_EQ(gridText(1, 1), stored(QStringLiteral("SELECT nome FROM talvo_mat__almoxarifado ORDER BY codigo_almoxarifado LIMIT 1")).toString());
    for (ui::SpeedButton* command : {list->B_Novo, list->B_Altera, list->B_Exclui})
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();

    // Worked out before the insert with the same highest-plus-one rule the list applies, because
    // afterwards the new row would itself be the highest.
    const qint64 code = stored(QStringLiteral("SELECT max(codigo_almoxarifado) + 1 FROM talvo_mat__almoxarifado")).toLongLong();
    QString codeShown;
    db::DataSetState state = db::DataSetState::Inactive;
    bool nameFocused = false;
    // Has to be registered before the key press: the press opens a modal form and does not return
    // until it closes. What the step sees is copied out and checked afterwards.
    driver.whenModalShown([&](ui::Form& f) {
        auto& detail = static_cast<DemoWarehouseDetail&>(f);
        state = list->MainTable().state();
        codeShown = detail.dbtxtCodigo->text();
        nameFocused = test::UiDriver::focused() == detail.dbedtNome;
        test::UiDriver::type(detail.dbedtNome, QStringLiteral("ALMOXARIFADO DE TESTE"));
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
    });
    test::UiDriver::press(Qt::Key_Insert);

    ASSERT_TRUE(driver.modalStepRan());
    EXPECT_EQ(state, db::DataSetState::Insert);
    EXPECT_EQ(codeShown, QString::number(code)) << "numbered by the list's after-insert rule";
    EXPECT_TRUE(nameFocused);
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(storedName(code).toString(), QStringLiteral("ALMOXARIFADO DE TESTE"));
    // The spare row belongs to company 2, so a 1 here was not copied from it.
    EXPECT_EQ(stored(QStringLiteral("SELECT codigo_empresa FROM talvo_mat__almoxarifado WHERE codigo_almoxarifado = ?1"),
                     {code})
                  .toInt(),
              1)
        << "the session's company";
    EXPECT_EQ(list->MainTable().state(), db::DataSetState::Browse);
    EXPECT_FALSE(list->MainTable().updatesPending());
    EXPECT_EQ(grid()->model()->rowCount(), warehouses + 1);
    EXPECT_EQ(gridText(grid()->focusedRecNo(), 1), QStringLiteral("ALMOXARIFADO DE TESTE"));
}

// Runs on one row throughout: Alt+Enter renames it, a double click reopens it and shows the new
// name, and Ctrl+Del is answered first No, then Yes.
TEST_F(DemoScreen, AltEnterAndDoubleClickOpenTheRowForChangeAndCtrlDelDeletesAfterTheQuestion)
{
    openAs(suite::DemoGenerator::kUserAll);
    ASSERT_TRUE(list->MainTable().locate(QStringLiteral("CODIGO_ALMOXARIFADO"), {kSpareWarehouse}));
    // Still valid after the renaming, because the list is ordered by code and not by name.
    const int recNo = list->MainTable().recNo();

    QStringList namesShown;
    QList<db::DataSetState> states;
    driver.whenModalShown([&](ui::Form& f) {
        auto& detail = static_cast<DemoWarehouseDetail&>(f);
        states << list->MainTable().state();
        namesShown << detail.dbedtNome->text();
        retype(detail.dbedtNome, QStringLiteral("ALMOXARIFADO RENOMEADO"));
        test::UiDriver::press(Qt::Key_S, Qt::ControlModifier);
    });
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(storedName(kSpareWarehouse).toString(), QStringLiteral("ALMOXARIFADO RENOMEADO"));
    EXPECT_EQ(gridText(recNo, 1), QStringLiteral("ALMOXARIFADO RENOMEADO"));

    driver.whenModalShown([&](ui::Form& f) {
        states << list->MainTable().state();
        namesShown << static_cast<DemoWarehouseDetail&>(f).dbedtNome->text();
        test::UiDriver::press(Qt::Key_Escape);
    });
    const QModelIndex cell = grid()->model()->index(recNo - 1, 1);
    // A cell scrolled out of sight has its rectangle outside the viewport, and the double click
    // would miss it.
    grid()->scrollTo(cell);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, grid()->visualRect(cell).center());
    ASSERT_EQ(driver.modalStepsRun(), 2);
    EXPECT_EQ(states, (QList<db::DataSetState>{db::DataSetState::Edit, db::DataSetState::Edit}));
    EXPECT_EQ(namesShown, (QStringList{QStringLiteral("ALMOXARIFADO PROVISÓRIO"), QStringLiteral("ALMOXARIFADO RENOMEADO")}));

    // Answers are used in order: the first Ctrl+Del gets No and leaves the row for the second,
    // which gets Yes.
    driver.answer({ui::mrNo, ui::mrYes});
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(storedName(kSpareWarehouse).isValid()) << "No keeps the row";
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(storedName(kSpareWarehouse).isValid());
    EXPECT_EQ(driver.dialogTexts(), (QStringList{"Deseja excluir registro?", "Deseja excluir registro?"}));
    EXPECT_EQ(grid()->model()->rowCount(), warehouses - 1);
    EXPECT_FALSE(list->MainTable().locate(QStringLiteral("CODIGO_ALMOXARIFADO"), {kSpareWarehouse}));
}

// One user and what the screen must let that user do.
struct UserCase {
    const char* user;
    bool deletes;       // Ctrl+Del reaches the question
    bool savesChanges;  // the detail opened by Alt+Enter can save
};

// Found by GoogleTest through the argument's type, so that a failing case is reported by its user
// rather than as raw bytes.
void PrintTo(const UserCase& c, std::ostream* os)
{
    *os << c.user;
}

class DemoScreenRights : public DemoScreen, public ::testing::WithParamInterface<UserCase> {};

// Takes one user through changing and deleting the spare row. The row must be unchanged at the end
// in each case, as every question is answered No.
TEST_P(DemoScreenRights, TheUsersRightsDisableTheRightCommands)
{
    const UserCase& c = GetParam();
    openAs(c.user);
    EXPECT_TRUE(list->B_Novo->isEnabled());
    EXPECT_TRUE(list->B_Altera->isEnabled()) << "the detail form enforces the change right";
    EXPECT_EQ(list->B_Exclui->isEnabled(), c.deletes);
    EXPECT_EQ(list->Exclui1->isEnabled(), c.deletes);

    ASSERT_TRUE(list->MainTable().locate(QStringLiteral("CODIGO_ALMOXARIFADO"), {kSpareWarehouse}));
    // Starts as the opposite of what is expected, so the check below fails if the step never runs.
    bool canSave = !c.savesChanges;
    driver.whenModalShown([&](ui::Form& f) {
        auto& detail = static_cast<DemoWarehouseDetail&>(f);
        canSave = detail.B_Grava->isEnabled() && detail.Grava1->isEnabled();
        retype(detail.dbedtNome, QStringLiteral("NOME DIGITADO"));
        // Without the right to save, closing is not expected to ask, so no answer is prepared.
        if (canSave)
            driver.answer(ui::mrNo);  // asked at close: leave without saving
        test::UiDriver::press(Qt::Key_Escape);
    });
    test::UiDriver::press(Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(canSave, c.savesChanges);
    EXPECT_EQ(storedName(kSpareWarehouse).toString(), QStringLiteral("ALMOXARIFADO PROVISÓRIO"));

    // Forgets the close question, so that the count below is of the deletion's question alone.
    driver.clearDialogs();
    test::UiDriver::press(Qt::Key_Delete, Qt::ControlModifier);  // unscripted: answered No
    EXPECT_EQ(driver.dialogs().size(), c.deletes ? 1 : 0);
    EXPECT_TRUE(storedName(kSpareWarehouse).isValid());
}

// A user without the delete right must see no question on Ctrl+Del yet still be able to save; one
// without the update right is the reverse.
INSTANTIATE_TEST_SUITE_P(DemoScreen, DemoScreenRights,
                         ::testing::Values(UserCase{suite::DemoGenerator::kUserAll, true, true},
                                           UserCase{suite::DemoGenerator::kUserNoUpdate, true, false},
                                           UserCase{suite::DemoGenerator::kUserNoDelete, false, true}));

// The list's filter and print commands through the framework's dialog and listing.
TEST_F(DemoScreen, CtrlFFiltersTheListThroughTheDialogAndCtrlPPreviewsItsListing)
{
    openAs(suite::DemoGenerator::kUserAll);
    // Adds one criterion, NOME CONTENDO PROVIS, which matches the spare row's ALMOXARIFADO
    // PROVISÓRIO and is expected to match no other.
    driver.whenModalShown([&](ui::Form& f) {
        auto& d = static_cast<TF_FiltroGlobal2&>(f);
        d.B_Insere->performClick();
        d.DBComboBox1->pick(QStringLiteral("NOME"));
        d.DBComboBox2->pick(QStringLiteral("CONTENDO"));
        test::UiDriver::type(d.DBEdit1, QStringLiteral("PROVIS"));
        d.B_OK->performClick();
    });
    test::UiDriver::press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(driver.modalStepRan());
    EXPECT_TRUE(driver.dialogs().isEmpty()) << driver.dialogTexts().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(list->MainTable().recordCount(), 1);
    EXPECT_EQ(gridText(1, 1), QStringLiteral("ALMOXARIFADO PROVISÓRIO"));
    EXPECT_EQ(list->Q_Criterio_Filtro2().recordCount(), 1);

    QString title;
    bool maximised = false;
    // The preview is Qt's own dialog, not a ui::Form, so a timer looks for it. The timer goes on
    // firing inside the dialog's event loop while the key press below waits.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Before the preview is up the cast gives null and the next tick, 20 ms later, tries
        // again. Rejecting the dialog lets the key press return.
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            title = preview->windowTitle();
            maximised = preview->windowState().testFlag(Qt::WindowMaximized);
            preview->reject();
        }
    });
    poll.start();
    test::UiDriver::press(Qt::Key_P, Qt::ControlModifier);
    poll.stop();
    // Had no preview opened, the title would still be empty and this would fail.
    EXPECT_EQ(title, QStringLiteral("Visualização"));
    EXPECT_TRUE(maximised);
}

} // namespace
