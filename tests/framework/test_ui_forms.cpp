// Forms: modal display and results, the close sequence, keys (shortcuts looked
// up from the focused control to the form, key preview), focus and components.
#include "support/UiDriver.h"

#include "db/DbError.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Memo.h"
#include "ui/MenuItem.h"
#include "ui/Panel.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// A small screen: two edits and a memo inside a panel, a form popup menu with
// the framework's shortcuts, and a popup menu on the panel.
class SampleForm : public ui::Form {
public:
    SampleForm() : ui::Form(nullptr, QStringLiteral("F_Sample"))
    {
        // The order of creation below matters beyond this class: the components test at the end
        // expects exactly this sequence, from B_Sair through Adiciona1. The edits and the memo get
        // the panel as parent, so a lookup that starts at one of them passes the panel before it
        // reaches the form.
        auto* layout = new QVBoxLayout(this);
        B_Sair = new ui::SpeedButton(this, QStringLiteral("B_Sair"), QStringLiteral("&Sair"));
        panel = new ui::Panel(this, QStringLiteral("Panel1"));
        auto* inner = new QVBoxLayout(panel);
        edit1 = new ui::Edit(panel, QStringLiteral("Edit1"));
        edit2 = new ui::Edit(panel, QStringLiteral("Edit2"));
        memo = new ui::Memo(panel, QStringLiteral("Memo1"));
        inner->addWidget(edit1);
        inner->addWidget(edit2);
        inner->addWidget(memo);
        layout->addWidget(B_Sair);
        layout->addWidget(panel);

        PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
        const std::pair<const char*, QKeySequence> items[] = {
            {"Novo1", QKeySequence(Qt::Key_Insert)},
            {"Grava1", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"Exclui1", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
            {"Filtro1", QKeySequence(Qt::CTRL | Qt::Key_F)},
            {"Imprime1", QKeySequence(Qt::CTRL | Qt::Key_P)},
            {"Altera1", QKeySequence(Qt::ALT | Qt::Key_Return)},
            {"Sair1", QKeySequence(Qt::ALT | Qt::Key_F4)},
        };
        // Each item's object name is also its caption, and a click appends that name to clicked.
        // The strings in the shortcut cases must therefore match the names in this table.
        for (const auto& [name, key] : items) {
            ui::MenuItem* item = PopupMenu1->addItem(QString::fromLatin1(name), QString::fromLatin1(name), key);
            item->onClick = [this](QObject* sender) { clicked << sender->objectName(); };
        }
        setPopupMenu(PopupMenu1);

        PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
        // Insert is also the shortcut of Novo1 in the form's menu. The clash is deliberate,
        // because it shows which menu wins while the focus is inside the panel.
        Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), Qt::Key_Insert);
        Adiciona1->onClick = [this](QObject* sender) { clicked << sender->objectName(); };
        ui::setPopupMenu(panel, PopupMenu2);
    }

    ui::SpeedButton* B_Sair;
    ui::Panel* panel;
    ui::Edit* edit1;
    ui::Edit* edit2;
    ui::Memo* memo;
    ui::PopupMenu* PopupMenu1;
    ui::PopupMenu* PopupMenu2;
    ui::MenuItem* Adiciona1;
    // Object names of the menu items run so far, in order. A test that presses several keys clears
    // the list between them to see the effect of each one.
    QStringList clicked;
};

TEST(Form, ShowModalReturnsTheResultSetWhileItIsUp)
{
    test::UiDriver driver;
    SampleForm form;
    QStringList events;
    form.onShow = [&](QObject*) { events << "show"; };
    form.onActivate = [&](QObject*) { events << "activate"; };
    form.onClose = [&](QObject*, ui::Form::CloseAction& action) {
        events << "close";
        // The action arrives as Hide, so a handler that leaves it alone lets the form close. Only
        // a changed value alters the outcome.
        EXPECT_EQ(action, ui::Form::CloseAction::Hide);
    };
    const int result = driver.runModal(form, [](ui::Form& f) { f.setModalResult(ui::mrYes); });
    // The literal pins the number behind mrYes. Comparing with the constant would still pass if
    // its value changed.
    EXPECT_EQ(result, 6);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(events, (QStringList{"show", "activate", "close"}));
}

// A result set by the show or the first activate handler (a lookup whose first
// search finds one row) closes the form once it is up. Without that the form
// would wait for the user: a few turns of the event loop later it is cancelled
// here, and the test sees Cancel.
TEST(Form, AResultSetWhileShowingClosesTheFormOnceItIsUp)
{
    const std::function<void(SampleForm&)> setters[] = {
        [](SampleForm& f) { f.onShow = [&f](QObject*) { f.setModalResult(ui::mrOk); }; },
        [](SampleForm& f) { f.onActivate = [&f](QObject*) { f.setModalResult(ui::mrOk); }; },
    };
    for (const auto& setResultWhileShowing : setters) {
        SampleForm form;
        setResultWhileShowing(form);
        // Timers bound to this object are dropped when it is destroyed. It is declared after the
        // form and so dies before it, which keeps a leftover timer from touching a form that is
        // gone.
        QObject context;
        // Calls itself through the event loop, with turns copied into each timer. Starting at 20,
        // the shots carry 20, 19 and so on down to 0, and the last one sets Cancel. The chain
        // stops early as soon as the form is no longer modal.
        std::function<void(int)> cancelLater = [&](int turns) {
            QTimer::singleShot(0, &context, [&, turns] {
                if (!form.isShowingModal())
                    return;
                if (turns > 0)
                    cancelLater(turns - 1);
                else
                    form.setModalResult(ui::mrCancel);
            });
        };
        cancelLater(20);
        EXPECT_EQ(form.showModal(), ui::mrOk);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(Form, ClosingARunsTheCloseSequenceAndAHandlerMayKeepTheFormOpen)
{
    test::UiDriver driver;
    SampleForm form;
    // The first close sees 1 > 0 and is refused, leaving 0. The second sees 0 > 0, so the action
    // keeps its default and the form closes.
    int refusals = 1;
    form.onClose = [&](QObject*, ui::Form::CloseAction& action) {
        if (refusals-- > 0)
            action = ui::Form::CloseAction::None;
    };
    bool stillUpAfterRefusal = false;
    const int result = driver.runModal(form, [&](ui::Form& f) {
        f.closeForm();
        test::UiDriver::settle();
        // Both conditions count: a refused close must leave the form on screen and must also leave
        // no result behind that could end the modal loop later.
        stillUpAfterRefusal = f.isVisible() && f.modalResult() == ui::mrNone;
        f.closeForm();
    });
    EXPECT_TRUE(stillUpAfterRefusal);
    // closeForm() was called without any result having been set, and the modal call then reports
    // Cancel.
    EXPECT_EQ(result, ui::mrCancel);
}

TEST(Form, AFailingCloseHandlerKeepsTheFormOpenAndIsReported)
{
    test::UiDriver driver;
    SampleForm form;
    bool fail = true;
    form.onClose = [&](QObject*, ui::Form::CloseAction&) {
        // std::exchange returns the old value and stores false, so the first close throws and the
        // second one goes through.
        if (std::exchange(fail, false))
            throw db::DbError(QStringLiteral("ORA-01400: cannot insert NULL"));
    };
    bool stillUp = false;
    driver.runModal(form, [&](ui::Form& f) {
        f.setModalResult(ui::mrOk);
        test::UiDriver::settle();
        stillUp = f.isVisible();
        // The failed close did not end the modal run, so the result is set again to start a second
        // close.
        f.setModalResult(ui::mrOk);
    });
    EXPECT_TRUE(stillUp);
    // Exactly one dialog is expected, with the exception's own text: the failure is reported once
    // and the successful close adds nothing.
    EXPECT_EQ(driver.dialogTexts(), QStringList{QStringLiteral("ORA-01400: cannot insert NULL")});
}

// A list screen owns its detail form: freeing the list used to delete the
// detail as a plain child widget, and the detail's destroy handler never ran.
TEST(Form, FreeingAFormRunsItsDestroyHandlerThenThoseOfTheFormsItOwns)
{
    QStringList destroyed;
    // Works on any form, since the handler takes the name from its sender. The list it fills must
    // outlive every recorded form.
    const auto record = [&destroyed](ui::Form* form) {
        form->onDestroy = [&destroyed](QObject* sender) { destroyed << sender->objectName(); };
    };
    auto* owner = new ui::Form(nullptr, QStringLiteral("F_List"));
    auto* detail = new ui::Form(owner, QStringLiteral("F_Detail"));
    auto* panel = new ui::Panel(owner, QStringLiteral("Panel1"));
    auto* inner = new ui::Form(panel, QStringLiteral("F_Inner"));
    auto* innerOfDetail = new ui::Form(detail, QStringLiteral("F_InnerOfDetail"));
    for (ui::Form* form : {owner, detail, inner, innerOfDetail})
        record(form);

    // The forms are freed through Form::Deleter, not a plain delete. Only the owner is held, as
    // the others go with it.
    std::unique_ptr<ui::Form, ui::Form::Deleter> holder(owner);
    holder.reset();
    // The order is depth first with each owner ahead of what it owns: F_Detail and its inner form
    // are finished before F_Inner. F_Inner hangs below a panel, so the walk has to look through
    // children that are not forms.
    EXPECT_EQ(destroyed, (QStringList{"F_List", "F_Detail", "F_InnerOfDetail", "F_Inner"}));
}

TEST(Form, ReleasingAFormRunsTheDestroyHandlersOfTheFormsItOwnsOnce)
{
    QStringList destroyed;
    // QPointer turns null when its object is destroyed, so the deletion can be checked without
    // touching freed memory.
    QPointer<ui::Form> owner = new ui::Form(nullptr, QStringLiteral("F_List"));
    QPointer<ui::Form> detail = new ui::Form(owner, QStringLiteral("F_Detail"));
    owner->onDestroy = [&destroyed](QObject* sender) { destroyed << sender->objectName(); };
    detail->onDestroy = [&destroyed](QObject* sender) { destroyed << sender->objectName(); };
    owner->release();
    test::UiDriver::settle();
    // Qt holds deferred deletions back until control returns to an event loop, and none is running
    // around this test body. Sending them explicitly makes the deletion happen before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.isNull());
    EXPECT_TRUE(detail.isNull());
    // One entry per form shows that the handlers do not run once for the release and again for the
    // deletion.
    EXPECT_EQ(destroyed, (QStringList{"F_List", "F_Detail"}));
}

TEST(Form, AnExceptionInTheShowHandlerReachesTheCallerAndNothingIsShown)
{
    SampleForm form;
    form.onShow = [](QObject*) { throw db::DbError(QStringLiteral("rights query failed")); };
    // The exception leaves showModal() itself and is not turned into a dialog, so the caller can
    // react to it.
    EXPECT_THROW(form.showModal(), db::DbError);
    EXPECT_FALSE(form.isVisible());
}

TEST(Form, TheWindowCloseButtonClosesAModalFormWithCancel)
{
    test::UiDriver driver;
    SampleForm form;
    EXPECT_EQ(driver.runModal(form, [](ui::Form& f) { f.close(); }), ui::mrCancel);
}

struct ShortcutCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* item;
};

// GoogleTest finds this overload through the type's namespace and uses it in failure messages;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const ShortcutCase& c, std::ostream* os)
{
    *os << c.item << " key " << c.key;
}

class FormShortcut : public ::testing::TestWithParam<ShortcutCase> {};

// edit1 lies inside the panel, whose own menu has just the Insert shortcut, so these keys have to
// be found further out, in the form's menu. The empty edit shows that the key was not also
// delivered as input.
TEST_P(FormShortcut, RunsItsMenuItemAndTypesNothing)
{
    const ShortcutCase& c = GetParam();
    SampleForm form;
    ASSERT_TRUE(test::UiDriver::activate(&form));
    form.edit1->setFocus();
    test::UiDriver::press(c.key, c.modifiers);
    EXPECT_EQ(form.clicked, QStringList{QString::fromLatin1(c.item)});
    EXPECT_TRUE(form.edit1->text().isEmpty());
}

// Alt with the keypad's Enter has another key code and an extra modifier than Alt+Return, yet must
// run the same item. Insert is not listed, because from edit1 it runs Adiciona1 and has its own
// test below.
INSTANTIATE_TEST_SUITE_P(
    FormKeys, FormShortcut,
    ::testing::Values(ShortcutCase{Qt::Key_S, Qt::ControlModifier, "Grava1"},
                      ShortcutCase{Qt::Key_Delete, Qt::ControlModifier, "Exclui1"},
                      ShortcutCase{Qt::Key_F, Qt::ControlModifier, "Filtro1"},
                      ShortcutCase{Qt::Key_P, Qt::ControlModifier, "Imprime1"},
                      ShortcutCase{Qt::Key_Return, Qt::AltModifier, "Altera1"},
                      ShortcutCase{Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, "Altera1"},
                      ShortcutCase{Qt::Key_F4, Qt::AltModifier, "Sair1"}));

TEST(FormKeys, TheFocusedControlsMenusComeBeforeTheFormsAndDisabledItemsAreSkipped)
{
    SampleForm form;
    ASSERT_TRUE(test::UiDriver::activate(&form));
    form.edit1->setFocus();
    test::UiDriver::press(Qt::Key_Insert);
    EXPECT_EQ(form.clicked, QStringList{"Adiciona1"});  // the panel's menu, not Novo1

    form.clicked.clear();
    // A disabled item does not end the search: the same key now falls through to the form's menu.
    form.Adiciona1->setEnabled(false);
    test::UiDriver::press(Qt::Key_Insert);
    EXPECT_EQ(form.clicked, QStringList{"Novo1"});

    form.clicked.clear();
    // Novo1 has no member in SampleForm, so it is found by object name. With both Insert items
    // disabled the key runs nothing.
    form.findChild<ui::MenuItem*>(QStringLiteral("Novo1"))->setEnabled(false);
    test::UiDriver::press(Qt::Key_Insert);
    EXPECT_TRUE(form.clicked.isEmpty());
}

TEST(FormKeys, KeyPreviewLetsTheFormSeeAndSwallowKeysBeforeTheControl)
{
    SampleForm form;
    form.setKeyPreview(true);
    QString seen;
    // The key comes by reference, and what the handler leaves in it is what the edit receives: a
    // null character drops the key, another character replaces it. Typing "1x2a" loses the x and
    // turns a into b, giving "12b", while seen holds the original keys because it is filled first.
    form.onKeyPress = [&](QObject*, QChar& key) {
        seen += key;
        if (key == QLatin1Char('x'))
            key = QChar();
        else if (key == QLatin1Char('a'))
            key = QLatin1Char('b');
    };
    ASSERT_TRUE(test::UiDriver::activate(&form));
    test::UiDriver::type(form.edit1, QStringLiteral("1x2a"));
    EXPECT_EQ(seen, QStringLiteral("1x2a"));
    EXPECT_EQ(form.edit1->text(), QStringLiteral("12b"));
}

TEST(FormKeys, WithoutKeyPreviewOnlyKeysTheControlLeavesReachTheForm)
{
    SampleForm form;
    QString seen;
    // The conditional binds tighter than the assignment, so either E or the key itself is
    // appended. Carriage return is written as E to keep the expected text readable. The a, the b
    // and the memo's Enter must not show up, which leaves a single E.
    form.onKeyPress = [&](QObject*, QChar& key) { seen += key == QLatin1Char('\r') ? QLatin1Char('E') : key; };
    ASSERT_TRUE(test::UiDriver::activate(&form));
    test::UiDriver::type(form.edit1, QStringLiteral("ab"));
    test::UiDriver::press(Qt::Key_Return);  // a line edit leaves Enter to its form
    form.memo->setFocus();
    test::UiDriver::press(Qt::Key_Return);  // a memo keeps it
    EXPECT_EQ(seen, QStringLiteral("E"));
    EXPECT_EQ(form.memo->toPlainText(), QStringLiteral("\n"));
}

// A stock QDialog rejects on Esc. Here the key has no menu item in SampleForm, and it must neither
// hide the form nor set a result.
TEST(FormKeys, EscWithoutAShortcutDoesNotCloseTheForm)
{
    test::UiDriver driver;
    SampleForm form;
    bool visibleAfterEsc = false;
    driver.runModal(form, [&](ui::Form& f) {
        static_cast<SampleForm&>(f).edit1->setFocus();
        test::UiDriver::press(Qt::Key_Escape);
        test::UiDriver::settle();
        visibleAfterEsc = f.isVisible() && f.modalResult() == ui::mrNone;
    });
    EXPECT_TRUE(visibleAfterEsc);
}

TEST(FormFocus, LeavingTheActiveControlRunsItsExitHandlerAndAFailureKeepsTheFocus)
{
    SampleForm form;
    ASSERT_TRUE(test::UiDriver::activate(&form));
    QStringList exits;
    bool refuse = true;
    // The name is recorded before the throw, so refused attempts are counted as well. Two attempts
    // to leave therefore give two entries.
    form.edit1->onExit = [&](QObject* sender) {
        exits << sender->objectName();
        if (refuse)
            throw db::DbError(QStringLiteral("Código inválido!"));
    };
    form.edit1->setFocus();
    // A change of focus made by code hands the handler's exception to the caller, and edit1 stays
    // the active control.
    EXPECT_THROW(form.setActiveControl(nullptr), db::DbError);
    EXPECT_EQ(form.activeControl(), form.edit1);
    refuse = false;
    form.setActiveControl(nullptr);
    EXPECT_EQ(form.activeControl(), nullptr);
    EXPECT_EQ(exits, (QStringList{"Edit1", "Edit1"}));
}

TEST(FormFocus, TabRunsExitThenEnterAndASilentAbortInTheExitHandlerShowsNothing)
{
    test::UiDriver driver;
    SampleForm form;
    QStringList events;
    // The abort comes after the event is recorded. With Tab the focus still moves on, so edit2's
    // enter handler runs, and the empty dialog list shows that an abort, unlike a DbError in a
    // close handler, is not reported.
    form.edit1->onExit = [&](QObject*) {
        events << "exit1";
        ui::abort();
    };
    form.edit2->onEnter = [&](QObject*) { events << "enter2"; };
    ASSERT_TRUE(test::UiDriver::activate(&form));
    form.edit1->setFocus();
    test::UiDriver::press(Qt::Key_Tab);
    EXPECT_EQ(events, (QStringList{"exit1", "enter2"}));
    EXPECT_TRUE(driver.dialogs().isEmpty());
}

TEST(FormFocus, AMessageShownByAnExitHandlerDoesNotRunExitOrEnterAgain)
{
    SampleForm form;
    QStringList events;
    form.edit1->onExit = [&](QObject*) {
        events << "exit1";
        // Must be queued before messageDlg(), which blocks until it is answered. The timer then
        // fires inside the dialog's own event loop and dismisses it with Esc.
        QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        ui::messageDlg(QStringLiteral("Informe o código!"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok);
        form.edit1->setFocus();  // back to the offending field
        ui::abort();
    };
    form.edit1->onEnter = [&](QObject*) { events << "enter1"; };
    form.edit2->onEnter = [&](QObject*) { events << "enter2"; };
    form.edit2->onExit = [&](QObject*) { events << "exit2"; };
    ASSERT_TRUE(test::UiDriver::activate(&form));
    form.edit1->setFocus();
    // Drops the enter1 recorded by the initial setFocus(), so that only the events caused by Tab
    // are compared.
    events.clear();
    test::UiDriver::press(Qt::Key_Tab);
    test::UiDriver::settle();
    // A window manager gives the form back its activation; the offscreen platform does not.
    ASSERT_TRUE(test::UiDriver::activate(&form));
    // Opening the dialog takes the focus away and closing it gives it back, but neither may count
    // as another exit or enter. edit2 must not appear at all, since the focus was sent back to
    // edit1 before the move was complete.
    EXPECT_EQ(events, (QStringList{"exit1", "enter1"}));
    EXPECT_EQ(QApplication::focusWidget(), form.edit1);
}

TEST(FormComponents, ComponentsComeInCreationOrderWithoutThoseOfInnerForms)
{
    SampleForm form;
    auto* inner = new ui::Form(&form, QStringLiteral("F_Inner"));
    // Owned by the inner form through its parent. It must be absent from the outer form's list,
    // although F_Inner itself is listed.
    new ui::Edit(inner, QStringLiteral("InnerEdit"));
    QStringList names;
    for (QObject* component : form.components())
        names << component->objectName();
    EXPECT_EQ(names, (QStringList{"B_Sair", "Panel1", "Edit1", "Edit2", "Memo1", "PopupMenu1", "Novo1", "Grava1",
                                  "Exclui1", "Filtro1", "Imprime1", "Altera1", "Sair1", "PopupMenu2", "Adiciona1",
                                  "F_Inner"}));
    EXPECT_EQ(ui::kindOf(form.B_Sair), QStringLiteral("TSpeedButton"));
    EXPECT_EQ(ui::kindOf(form.Adiciona1), QStringLiteral("TMenuItem"));
    // The object is a SampleForm, yet its kind is reported as that of the form class it derives
    // from.
    EXPECT_EQ(ui::kindOf(&form), QStringLiteral("TForm"));
}

} // namespace
