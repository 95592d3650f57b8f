#pragma once

#include "ui/Events.h"
#include "ui/ModalResult.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <exception>
#include <functional>

namespace ui {

class Control;
class PopupMenu;

// The base of every screen: a window shown modally (showModal returns its modal
// result) or modeless (show), with the suite's form events.
//
// Handlers. Events are slots holding one handler each (onShow, onClose ...). A
// framework form binds its slots in its constructor to member functions named
// after the screens' handlers (FormShow, B_SairClick ...), declared virtual. A
// derived screen extends one by overriding that function and calling the base
// version first:
//     void FormShow(QObject* sender) override { TF_DetailGrid5::FormShow(sender); ... }
// or replaces what a slot runs by assigning the slot. Slots can be taken off and
// put back at run time (the view-only display removes onShow and restores it).
//
// Creation. onCreate runs once the whole object exists: create<T>(...) builds a
// form and runs it; showModal, show and the framework's public operations run it
// first if nobody has. Free a form with free() (or release() from one of its own
// handlers) so onDestroy runs while the whole object is still alive; the forms it
// owns (created with it as parent) then run theirs. A std::unique_ptr that owns a
// form takes Form::Deleter for the same reason: a plain delete runs no handler.
//
// Keys. Every key first looks for a menu shortcut in the popup menu of the
// focused control, then of its parents up to the form (the first enabled match
// runs and the key goes no further). Then, with keyPreview, the form's onKeyDown
// and onKeyPress see the key before the control; without it, only keys the
// control leaves unhandled reach them. Esc and Enter have no meaning of their own
// here (unlike a plain QDialog): a screen gives them one with shortcuts or handlers.
//
// Closing. closeForm() (and the window's close button) asks onCloseQuery, then
// runs onClose with the close action (Hide for a modal form; a handler may set
// None to keep the form open, or Free). A modal form closes when its modal
// result is set: after the current handler returns, so the handler finishes
// its work first. A result set while it is being shown (onShow, the first
// onActivate) closes it as soon as it is up.
class Form : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TForm")
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    enum class CloseAction { None, Hide, Free, Minimize };
    using CloseEvent = std::function<void(QObject* sender, CloseAction& action)>;
    using CloseQueryEvent = std::function<void(QObject* sender, bool& canClose)>;

    explicit Form(QWidget* parent = nullptr, const QString& name = {});
    ~Form() override;

    template <typename T, typename... Args>
    static T* create(Args&&... args);

    // Runs onCreate if it has not run yet; exceptions propagate.
    void runCreate();
    bool isCreated() const { return m_created; }

    // The form a widget sits on (the widget itself when it is a form).
    static Form* of(const QWidget* widget);
    // The form that owns a component (a widget, a menu, a menu item).
    static Form* owning(const QObject* component);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    NotifyEvent onCreate;
    NotifyEvent onShow;
    NotifyEvent onHide;
    NotifyEvent onActivate;
    NotifyEvent onDeactivate;
    NotifyEvent onDestroy;
    CloseEvent onClose;
    CloseQueryEvent onCloseQuery;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    PopupMenu* popupMenu() const;
    void setPopupMenu(PopupMenu* menu);

    // Shows the form modally and returns its modal result. An exception of
    // onCreate, onShow or the first onActivate propagates and the form is not shown.
    int showModal();
    bool isShowingModal() const { return m_showingModal; }
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);
    // Close: a modal form gets the Cancel result; a modeless one
    // runs the close sequence now (exceptions propagate) and hides or frees itself.
    void closeForm();
    void free();
    void release();
    struct Deleter {
        void operator()(Form* form) const
        {
            if (form)
                form->free();
        }
    };
    bool isActive() const { return m_active; }

    // The control that has the focus in this form (kept while the window is not
    // active), or nullptr. Setting another control, or nullptr, first leaves the
    // current one: a data-aware control writes its text to its field and the exit
    // handler runs; a failure propagates and the focus stays.
    QWidget* activeControl() const;
    void setActiveControl(QWidget* control);
    Control* focusedControl() const;
    // Moves the focus to the next (or previous) control in tab order.
    bool selectNext(bool forward = true);

    // Components owned by the form, in creation order: its controls at any depth,
    // popup menus and menu items (not those of forms created inside it).
    QList<QObject*> components() const;

    // The key router's entry: shortcuts, then key preview. True when the key was used.
    bool routeKey(QWidget* receiver, QKeyEvent* event);

public slots:
    void done(int result) override;
    void accept() override;
    void reject() override;

protected:
    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool runCloseSequence(CloseAction& action);
    void checkModalResult();
    void activate();
    void runShow();
    void runDestroy();
    QList<QPointer<Form>> ownedForms() const;

    bool m_created = false;
    bool m_destroyRun = false;
    bool m_keyPreview = false;
    bool m_showingModal = false;
    bool m_checkPending = false;
    bool m_finishing = false;
    bool m_active = false;
    bool m_capturingShow = false;
    bool m_routingReplacement = false;
    int m_modalResult = mrNone;
    std::exception_ptr m_showError;
};

template <typename T, typename... Args>
T* Form::create(Args&&... args)
{
    T* form = new T(std::forward<Args>(args)...);
    try {
        form->runCreate();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

} // namespace ui
