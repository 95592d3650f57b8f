// The application object's guarded dispatch, message dialogs and the hourglass.
#include "support/UiDriver.h"

#include "db/DbError.h"
#include "ui/Abort.h"
#include "ui/Application.h"
#include "ui/BusyCursor.h"
#include "ui/Form.h"
#include "ui/MessageDlg.h"
#include "ui/ModalResult.h"
#include "ui/SpeedButton.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Installs a recording exception handler for one test and puts the previous back.
class HandlerScope {
public:
    HandlerScope()
    {
        // The text is copied out because the exception lives only as long as the call. Senders are
        // kept as plain pointers, for comparison of identity.
        ui::Application::instance()->setExceptionHandler([this](QObject* sender, const std::exception& error) {
            messages << ui::Application::messageOf(error);
            senders << sender;
        });
    }
    // The handler captured this, so it has to be removed before the object goes. An empty handler
    // brings back the default error message that later tests expect.
    ~HandlerScope() { ui::Application::instance()->setExceptionHandler({}); }
    QStringList messages;
    QList<QObject*> senders;
};

TEST(GuardedDispatch, SilentAbortIsSwallowedAndNothingIsReported)
{
    HandlerScope handler;
    // An abort still makes guarded return false, so a caller can tell that the work was cut short
    // although nobody was told.
    const bool finished = ui::guarded([] { ui::abort(); });
    EXPECT_FALSE(finished);
    EXPECT_TRUE(handler.messages.isEmpty());
}

TEST(GuardedDispatch, OtherExceptionsReachTheInstalledHandlerWithTheirSender)
{
    HandlerScope handler;
    QObject sender;
    EXPECT_FALSE(ui::guarded([] { throw db::DbError(QStringLiteral("ORA-00001: unique constraint")); }, &sender));
    // Any std::exception is reported, not just database errors; the sender may be left out.
    EXPECT_FALSE(ui::guarded([] { throw std::runtime_error("plain failure"); }));
    EXPECT_TRUE(ui::guarded([] {}));
    EXPECT_EQ(handler.messages, (QStringList{QStringLiteral("ORA-00001: unique constraint"), QStringLiteral("plain failure")}));
    EXPECT_EQ(handler.senders.value(0), &sender);
}

TEST(GuardedDispatch, WithoutHandlerTheErrorIsShownAsAnErrorMessage)
{
    // While a UiDriver exists, message dialogs are recorded and answered by it, so the error
    // message does not wait for a person.
    test::UiDriver driver;
    ui::guarded([] { throw db::DbError(QStringLiteral("Falha de gravação")); });
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs()[0].type, ui::MsgDlgType::Error);
    EXPECT_EQ(driver.dialogs()[0].caption, QStringLiteral("Erro"));
    EXPECT_EQ(driver.dialogs()[0].text, QStringLiteral("Falha de gravação"));
}

TEST(GuardedDispatch, AHandlerThatFailsItselfIsReportedByTheDefaultMessage)
{
    test::UiDriver driver;
    // The second exception replaces the first: only the handler's own failure is reported, and the
    // text "original" does not appear.
    ui::Application::instance()->setExceptionHandler(
        [](QObject*, const std::exception&) { throw std::runtime_error("translation query failed"); });
    EXPECT_NO_THROW(ui::guarded([] { throw std::runtime_error("original"); }));
    // Cleared by hand, as no HandlerScope is used here; EXPECT_NO_THROW lets the test go on after
    // a failure, so this line is still reached.
    ui::Application::instance()->setExceptionHandler({});
    EXPECT_EQ(driver.dialogTexts(), QStringList{QStringLiteral("translation query failed")});
}

TEST(GuardedDispatch, AClickHandlerThatThrowsDoesNotEscapeTheEventLoop)
{
    HandlerScope handler;
    ui::Form form;
    auto* button = new ui::SpeedButton(&form, QStringLiteral("B_Grava"), QStringLiteral("&Grava"));
    int clicks = 0;
    button->onClick = [&](QObject*) {
        ++clicks;
        // The first click fails with an error and the second with a silent abort. Both must be
        // counted, which shows that the button still works after a failure, but only the first
        // leaves a message.
        if (clicks == 1)
            throw db::DbError(QStringLiteral("ORA-02291: parent key not found"));
        ui::abort();
    };
    form.show();
    // A real mouse event sends the handler through Qt's event delivery, which does not support
    // exceptions passing through it; they have to be caught before that.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(handler.messages, QStringList{QStringLiteral("ORA-02291: parent key not found")});
    EXPECT_EQ(handler.senders.value(0), button);
}

TEST(GuardedDispatch, PerformingAClickFromCodeLetsTheExceptionPropagate)
{
    ui::Form form;
    ui::SpeedButton button(&form, QStringLiteral("B_Sair"));
    button.onClick = [](QObject*) { throw db::DbError(QStringLiteral("inner")); };
    // performClick is a direct call without the guard, so the calling code can stop on the error
    // or handle it itself.
    EXPECT_THROW(button.performClick(), db::DbError);
}

struct DialogCase {
    ui::MsgDlgType type;
    ui::MsgDlgButtons buttons;
    QString caption;
};

void PrintTo(const DialogCase& c, std::ostream* os)
{
    *os << c.caption.toStdString();
}

class MessageDialogKind : public ::testing::TestWithParam<DialogCase> {};

TEST_P(MessageDialogKind, TheCaptionFollowsTheKindAndTheDriverRecordsTheDialog)
{
    const DialogCase& c = GetParam();
    test::UiDriver driver;
    // The answer is ignored; only what the driver recorded about the dialog matters here.
    ui::messageDlg(QStringLiteral("texto"), c.type, c.buttons);
    ASSERT_EQ(driver.dialogs().size(), 1);
    EXPECT_EQ(driver.dialogs()[0].caption, c.caption);
    EXPECT_EQ(driver.dialogs()[0].type, c.type);
    EXPECT_EQ(driver.dialogs()[0].buttons, c.buttons);
    EXPECT_EQ(driver.dialogs()[0].text, QStringLiteral("texto"));
}

INSTANTIATE_TEST_SUITE_P(
    MessageDialog, MessageDialogKind,
    ::testing::Values(DialogCase{ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok, QStringLiteral("Aviso")},
                      DialogCase{ui::MsgDlgType::Error, ui::MsgDlgBtn::Ok, QStringLiteral("Erro")},
                      DialogCase{ui::MsgDlgType::Information, ui::MsgDlgBtn::Ok, QStringLiteral("Informação")},
                      DialogCase{ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No,
                                 QStringLiteral("Confirmação")}));

TEST(MessageDialog, ScriptedAnswersComeBackAsModalResultsInOrder)
{
    test::UiDriver driver;
    // Answers are used up in call order, one for each dialog.
    driver.answer({ui::mrYes, ui::mrNo, ui::mrCancel});
    const auto buttons = ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No | ui::MsgDlgBtn::Cancel;
    // Plain numbers instead of the constants, so a changed value of mrYes, mrNo or mrCancel (6, 7
    // and 2) makes the test fail.
    EXPECT_EQ(ui::messageDlg(QStringLiteral("1"), ui::MsgDlgType::Confirmation, buttons), 6);
    EXPECT_EQ(ui::messageDlg(QStringLiteral("2"), ui::MsgDlgType::Confirmation, buttons), 7);
    EXPECT_EQ(ui::messageDlg(QStringLiteral("3"), ui::MsgDlgType::Confirmation, buttons), 2);
    EXPECT_EQ(driver.unansweredDialogs(), 0);
    // Unscripted: OK when offered, else Cancel, else No; and counted.
    EXPECT_EQ(ui::messageDlg(QStringLiteral("4"), ui::MsgDlgType::Warning, ui::MsgDlgBtn::Ok), ui::mrOk);
    // Neither OK nor Cancel is offered, so the fallback is No. With the warning before it, that
    // makes two unanswered dialogs.
    EXPECT_EQ(ui::messageDlg(QStringLiteral("5"), ui::MsgDlgType::Confirmation, ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No),
              ui::mrNo);
    EXPECT_EQ(driver.unansweredDialogs(), 2);
}

struct KeyCase {
    ui::MsgDlgButtons buttons;
    int key;
    int expected;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << "buttons " << c.buttons.toInt() << " key " << c.key;
}

class RealMessageDialog : public ::testing::TestWithParam<KeyCase> {};

// The real dialog: its buttons, Esc and Enter give the results callers compare.
TEST_P(RealMessageDialog, AnswersEscAndEnterAsTheOriginalDid)
{
    const KeyCase& c = GetParam();
    QStringList captions;
    // messageDlg blocks in its own event loop, so the step is queued first and runs from inside
    // that loop. No UiDriver is created in this test, so a real QMessageBox appears.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        // The key closes the box, so the captions are read before it is sent.
        QTest::keyClick(box, Qt::Key(c.key));
    });
    EXPECT_EQ(ui::messageDlg(QStringLiteral("Deseja gravar?"), ui::MsgDlgType::Confirmation, c.buttons), c.expected);
    // Guards the loop below, which would pass without checking anything if no caption had been
    // collected.
    EXPECT_FALSE(captions.isEmpty());
    for (const QString& caption : captions)
        EXPECT_TRUE(QStringList({"&Sim", "&Não", "OK", "Cancelar"}).contains(caption)) << caption.toStdString();
}

// Escape gives Cancel when it is offered, No for a Yes/No question, and OK when that is the only
// button. Enter takes the affirmative button, Yes or OK.
INSTANTIATE_TEST_SUITE_P(
    MessageDialog, RealMessageDialog,
    ::testing::Values(KeyCase{ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No, Qt::Key_Escape, ui::mrNo},
                      KeyCase{ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No | ui::MsgDlgBtn::Cancel, Qt::Key_Escape, ui::mrCancel},
                      KeyCase{ui::MsgDlgBtn::Ok, Qt::Key_Escape, ui::mrOk},
                      KeyCase{ui::MsgDlgBtn::Yes | ui::MsgDlgBtn::No, Qt::Key_Return, ui::mrYes},
                      KeyCase{ui::MsgDlgBtn::Ok | ui::MsgDlgBtn::Cancel, Qt::Key_Return, ui::mrOk}));

TEST(BusyCursor, ShowsTheHourglassAndRestoresItAlsoWhenTheWorkFails)
{
    // The test needs to start without an override cursor; one left over from elsewhere would make
    // the last check meaningless.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    try {
        // Lives inside the try block, so unwinding destroys it, and restores the cursor, before
        // the catch is entered.
        ui::BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw db::DbError(QStringLiteral("reopen failed"));
    } catch (const db::DbError&) {
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
