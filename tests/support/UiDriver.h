#pragma once

#include "ui/MessageDlg.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <deque>
#include <functional>

class QWidget;

namespace ui {
class Form;
}

namespace test {

// Drives the user interface from a test, headless:
// - answers message dialogs from a script (a queue of modal results) and records
//   each dialog's kind, caption, text and buttons; a dialog with no scripted
//   answer is answered OK when offered, else Cancel, else No, and counted;
// - runs test code while a modal form is up (the code runs inside the form's
//   modal loop; it usually ends by closing the form);
// - types and presses keys with the window active, so key and focus rules run
//   as for a user.
// One driver at a time; it restores the previous dialog interceptor when it goes.
class UiDriver {
public:
    struct Dialog {
        QString caption;
        QString text;
        ui::MsgDlgType type = ui::MsgDlgType::Custom;
        ui::MsgDlgButtons buttons;
    };

    UiDriver();
    ~UiDriver();
    UiDriver(const UiDriver&) = delete;
    UiDriver& operator=(const UiDriver&) = delete;

    // --- message dialogs ---
    void answer(int modalResult);
    void answer(std::initializer_list<int> modalResults);
    const QList<Dialog>& dialogs() const { return m_dialogs; }
    QStringList dialogTexts() const;
    void clearDialogs();
    int unansweredDialogs() const { return m_unanswered; }
    int pendingAnswers() const { return int(m_answers.size()); }

    // --- modal forms ---
    // Runs step once the next modal form is up (shown and active), inside its
    // modal loop. A step that throws is reported as a test failure. If the form
    // is still up after the step, it is closed with Cancel. When it has closed,
    // the window under it is active again (as a window manager would make it),
    // so keys pressed next reach that window.
    void whenModalShown(std::function<void(ui::Form& form)> step);
    // Shows the form modally, runs step while it is up, returns its modal result.
    int runModal(ui::Form& form, std::function<void(ui::Form& form)> step);
    bool modalStepRan() const { return m_modalStepsRun > 0; }
    int modalStepsRun() const { return m_modalStepsRun; }

    // --- keys and focus ---
    // Shows the window if needed and waits until it is the active window.
    static bool activate(QWidget* window);
    // Focuses the control (activating its window) and types the text into it.
    static void type(QWidget* control, const QString& text);
    // Presses a key on the focused control (or the active window).
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* focused();
    // Lets pending events and deferred calls run.
    static void settle();

private:
    int answerFor(const ui::MessageDlgCall& call);
    void pollForModal();
    void forceClosed(QPointer<ui::Form> form, int turns);

    // Pending polls die with the driver: a test that ends early leaves none behind.
    QObject m_context;
    int m_pollTurns = 0;
    ui::MessageDlgInterceptor m_previous;
    std::deque<int> m_answers;
    QList<Dialog> m_dialogs;
    int m_unanswered = 0;
    struct ModalStep {
        std::function<void(ui::Form&)> run;
        QPointer<QWidget> activeBefore;  // the window the form's caller ran in
    };
    static void giveActivationBack(const QPointer<QWidget>& activeBefore);

    std::deque<ModalStep> m_modalSteps;
    QList<QPointer<QWidget>> m_seenModals;
    int m_modalStepsRun = 0;
    bool m_polling = false;
};

} // namespace test
