/*
 * Lets a test script interfaces that block, namely message dialogs and modal forms. While the
 * driver lives, an interceptor hands each message dialog to answerFor, which takes results from
 * the queue that answer fills. A modal step must be queued before the call that opens its form,
 * because that call returns only after the form closes; zero-delay timers then find the form from
 * inside its own modal loop. The step queue, the list of forms already seen and the polling flag
 * together ensure that each step gets one new form.
 */
#include "UiDriver.h"

#include "ui/Form.h"
#include "ui/ModalResult.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace test {

namespace {

// How many idle turns of the event loop a modal step waits for its form.
constexpr int kModalPollLimit = 20000;

// OK wins over Cancel, and Cancel over No: OK+Cancel gives mrOk, Yes+No+Cancel gives mrCancel,
// Yes+No gives mrNo. An empty button set counts as OK.
int defaultAnswer(ui::MsgDlgButtons buttons)
{
    if (!buttons || buttons.testFlag(ui::MsgDlgBtn::Ok))
        return ui::mrOk;
    if (buttons.testFlag(ui::MsgDlgBtn::Cancel))
        return ui::mrCancel;
    return ui::mrNo;
}

// Null when no modal widget is up, or when the modal widget is not a ui::Form, such as a plain
// QDialog.
ui::Form* currentModalForm()
{
    auto* form = qobject_cast<ui::Form*>(QApplication::activeModalWidget());
    return form && form->isVisible() && form->isShowingModal() ? form : nullptr;
}

} // namespace

UiDriver::UiDriver()
{
    // The lambda holds this driver's address, so the interceptor must be replaced before the
    // driver is gone.
    m_previous = ui::setMessageDlgInterceptor([this](const ui::MessageDlgCall& call) { return answerFor(call); });
}

UiDriver::~UiDriver()
{
    ui::setMessageDlgInterceptor(std::move(m_previous));
}

// --- message dialogs ----------------------------------------------------

void UiDriver::answer(int modalResult)
{
    m_answers.push_back(modalResult);
}

void UiDriver::answer(std::initializer_list<int> modalResults)
{
    for (int result : modalResults)
        m_answers.push_back(result);
}

QStringList UiDriver::dialogTexts() const
{
    QStringList texts;
    for (const Dialog& dialog : m_dialogs)
        texts.append(dialog.text);
    return texts;
}

// Forgets what was shown but keeps scripted answers that are still queued.
void UiDriver::clearDialogs()
{
    m_dialogs.clear();
    m_unanswered = 0;
}

int UiDriver::answerFor(const ui::MessageDlgCall& call)
{
    // Recorded before an answer is chosen, so unanswered dialogs are listed too. With only mrYes
    // queued, the first of two dialogs gets mrYes; the second gets the default and raises
    // m_unanswered to 1. A scripted result is not checked against the buttons offered.
    m_dialogs.append({call.caption, call.text, call.type, call.buttons});
    if (m_answers.empty()) {
        ++m_unanswered;
        return defaultAnswer(call.buttons);
    }
    const int result = m_answers.front();
    m_answers.pop_front();
    return result;
}

// --- modal forms ----------------------------------------------------------

void UiDriver::whenModalShown(std::function<void(ui::Form&)> step)
{
    // Modal forms already up (an outer screen) are not the one the step is for.
    if (m_modalSteps.empty()) {
        // Reset only when no step is waiting. While steps remain, forms already served stay in the
        // list, so the next step waits for a different form.
        m_seenModals.clear();
        if (ui::Form* open = currentModalForm())
            m_seenModals.append(open);
    }
    // The active window is noted now, before the form takes over the activation;
    // giveActivationBack needs it after the form closes.
    m_modalSteps.push_back({std::move(step), QApplication::activeWindow()});
    // One timer chain serves the whole queue, so a second step must not start another.
    if (!m_polling) {
        m_polling = true;
        QTimer::singleShot(0, &m_context, [this] { pollForModal(); });
    }
}

// Looks once per event loop turn and reschedules itself until a new form is both up and active.
void UiDriver::pollForModal()
{
    int& s_turns = m_pollTurns;
    ui::Form* form = currentModalForm();
    const bool fresh = form && !m_seenModals.contains(form) && form->isActive();
    if (!fresh) {
        // The 20001st turn in vain fails the test. Every waiting step is dropped, so none runs
        // later on an unrelated form, and polling is marked stopped so that a later whenModalShown
        // can start it again.
        if (++s_turns > kModalPollLimit) {
            s_turns = 0;
            m_polling = false;
            ADD_FAILURE() << "no modal form was shown for a scripted step";
            m_modalSteps.clear();
            return;
        }
        QTimer::singleShot(0, &m_context, [this] { pollForModal(); });
        return;
    }
    s_turns = 0;
    m_seenModals.append(form);
    // Taken off the queue before it runs, since the step may queue further steps or open a form
    // whose poll takes the next one.
    auto step = std::move(m_modalSteps.front());
    m_modalSteps.pop_front();
    // The next poll is scheduled before this step runs: if the step opens a nested modal form,
    // control stays in that form's loop, and only a timer already pending can serve it there.
    m_polling = !m_modalSteps.empty();
    if (m_polling)
        QTimer::singleShot(0, &m_context, [this] { pollForModal(); });
    // The step may delete the form, so later uses go through this guard.
    QPointer<ui::Form> guard(form);
    QObject::connect(
        form, &QDialog::finished, &m_context, [before = step.activeBefore] { giveActivationBack(before); },
        Qt::SingleShotConnection);
    ++m_modalStepsRun;
    if (!activate(form))
        ADD_FAILURE() << "the modal form did not become the active window";
    // An exception must not escape into Qt's event dispatch, so it becomes a test failure here.
    try {
        step.run(*form);
    } catch (const std::exception& error) {
        ADD_FAILURE() << "modal step threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "modal step threw";
    }
    // A result the step has already set, such as mrOk, is kept; only an undecided form gets
    // Cancel.
    if (guard && guard->isVisible() && guard->modalResult() == ui::mrNone)
        guard->setModalResult(ui::mrCancel);
    if (guard && guard->isVisible())
        QTimer::singleShot(0, &m_context, [this, guard] { forceClosed(guard, 0); });
}

// Gives the form 2000 turns (20000 / 10) to close by itself, stopping as soon as it is gone,
// hidden or no longer modal.
void UiDriver::forceClosed(QPointer<ui::Form> form, int turns)
{
    if (!form || !form->isVisible() || !form->isShowingModal())
        return;
    if (turns < kModalPollLimit / 10) {
        QTimer::singleShot(0, &m_context, [this, form, turns] { forceClosed(form, turns + 1); });
        return;
    }
    // A close handler keeps refusing (an unscripted question answered Cancel):
    // end the modal loop anyway so the test fails instead of hanging.
    ADD_FAILURE() << "modal form " << form->objectName().toStdString() << " would not close";
    // The qualified call bypasses overrides of done, which could refuse again.
    form->QDialog::done(ui::mrCancel);
}

// Headless nobody hands the activation on when a modal form closes: an outer
// modal form still up gets it, else the window the form was opened from.
void UiDriver::giveActivationBack(const QPointer<QWidget>& activeBefore)
{
    QWidget* next = QApplication::activeModalWidget();
    if (!next)
        next = activeBefore;
    QWidget* active = QApplication::activeWindow();
    // A visible window that already has the activation keeps it.
    if (next && next->isVisible() && (!active || !active->isVisible()))
        QApplication::setActiveWindow(next);
}

int UiDriver::runModal(ui::Form& form, std::function<void(ui::Form&)> step)
{
    whenModalShown(std::move(step));
    return form.showModal();
}

// --- keys and focus -------------------------------------------------------

bool UiDriver::activate(QWidget* window)
{
    // Any widget may be passed, but not null; its top-level window is the one activated.
    window = window->window();
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

void UiDriver::type(QWidget* control, const QString& text)
{
    if (!control->window()->isActiveWindow())
        activate(control);
    // Focus is set only if it is elsewhere, so repeated typing into one control does not run its
    // focus handlers again.
    if (QApplication::focusWidget() != control)
        control->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(control, text);
}

QWidget* UiDriver::focused()
{
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

void UiDriver::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = focused();
    if (!target) {
        ADD_FAILURE() << "no focused widget and no active window to press a key on";
        return;
    }
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void UiDriver::settle()
{
    // Handling an event can post further ones, so later passes pick up what earlier ones caused;
    // longer chains need another call.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace test
