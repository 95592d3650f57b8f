/*
 * Base dialog that runs a screen's handlers around Qt's show, activate, close, key and destroy
 * steps. In a modal run showModal shows and activates the form and then waits in Qt's loop;
 * accept, reject, done and the close button only record a result through setModalResult, and a
 * queued checkModalResult asks the close handlers before the dialog ends. Otherwise closeForm runs
 * the close handlers directly. Handlers started by Qt events run under guarded, while showModal
 * and closeForm let exceptions reach their caller.
 */
#include "ui/Form.h"

#include "ui/Application.h"
#include "ui/Component.h"
#include "ui/Control.h"
#include "ui/KeyRouter.h"
#include "ui/MenuItem.h"
#include "ui/PopupMenu.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace ui {

Form::Form(QWidget* parent, const QString& name) : QDialog(parent)
{
    registerComponent(this);
    setObjectName(name);
    // Dialog windows get no help button; screens decide their own border icons.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    KeyRouter::install();
}

Form::~Form() = default;

void Form::runCreate()
{
    if (m_created)
        return;
    // Set before the handler runs, so a handler that throws or shows the form itself does not make
    // it run a second time.
    m_created = true;
    if (onCreate)
        onCreate(this);
}

Form* Form::of(const QWidget* widget)
{
    for (auto* w = const_cast<QWidget*>(widget); w; w = w->parentWidget())
        if (auto* form = qobject_cast<Form*>(w))
            return form;
    return nullptr;
}

// The search starts at the parent, so a form is not its own owner; Form::of, in contrast, returns
// the widget itself when that is a form.
Form* Form::owning(const QObject* component)
{
    for (QObject* o = component ? component->parent() : nullptr; o; o = o->parent())
        if (auto* form = qobject_cast<Form*>(o))
            return form;
    return nullptr;
}

PopupMenu* Form::popupMenu() const
{
    return ui::popupMenu(this);
}

void Form::setPopupMenu(PopupMenu* menu)
{
    ui::setPopupMenu(this, menu);
}

// --- showing ------------------------------------------------------------

void Form::runShow()
{
    if (onShow)
        onShow(this);
}

// The create and show handlers run before the window appears, and a failure in them leaves it
// hidden. During showModal the exception is stored, for showModal to rethrow after resetting its
// state.
void Form::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    if (m_capturingShow) {
        try {
            runCreate();
            runShow();
        } catch (...) {
            m_showError = std::current_exception();
            return;
        }
    } else if (!guarded([this] { runCreate(); runShow(); }, this)) {
        return;
    }
    QDialog::setVisible(true);
}

int Form::showModal()
{
    if (isVisible())
        throw std::logic_error("Cannot make a visible window modal");
    // Cleared before the handlers run, so a result set in onShow is kept.
    m_modalResult = mrNone;
    m_showError = nullptr;
    m_capturingShow = true;
    // Qt applies a change of modality only when the window is shown, so this comes before
    // setVisible.
    setWindowModality(Qt::ApplicationModal);
    setVisible(true);
    m_capturingShow = false;
    if (m_showError) {
        setWindowModality(Qt::NonModal);
        std::rethrow_exception(std::exchange(m_showError, nullptr));
    }
    m_showingModal = true;
    activateWindow();
    try {
        // Called directly so that an exception reaches the caller; m_active then keeps a later
        // WindowActivate event from running onActivate again.
        activate();
    } catch (...) {
        m_showingModal = false;
        QDialog::setVisible(false);
        setWindowModality(Qt::NonModal);
        throw;
    }
    // A result set while the form was being shown (a first search that settles
    // the choice) closes it as soon as its modal loop runs.
    if (m_modalResult != mrNone)
        setModalResult(m_modalResult);
    // Qt's exec shows the dialog once more, but setVisible passes that straight on for a visible
    // form, so the handlers do not run twice.
    QDialog::exec();
    m_showingModal = false;
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void Form::activate()
{
    if (m_active)
        return;
    m_active = true;
    if (onActivate)
        onActivate(this);
}

bool Form::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        guarded([this] { activate(); }, this);
        break;
    case QEvent::WindowDeactivate:
        // Deactivation is reported only after an activation.
        if (m_active) {
            m_active = false;
            if (onDeactivate)
                guarded([this] { onDeactivate(this); }, this);
        }
        break;
    default:
        break;
    }
    return QDialog::event(event);
}

void Form::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    m_active = false;
    // A spontaneous hide comes from the window system, such as minimizing, and is not a hide by
    // the program.
    if (onHide && !event->spontaneous())
        guarded([this] { onHide(this); }, this);
}

// --- closing ------------------------------------------------------------

bool Form::runCloseSequence(CloseAction& action)
{
    bool canClose = true;
    if (onCloseQuery)
        onCloseQuery(this, canClose);
    if (!canClose)
        return false;
    action = CloseAction::Hide;
    if (onClose)
        onClose(this, action);
    return action != CloseAction::None;
}

// The check is queued, so the handler that set the result finishes before the form closes. Setting
// mrOk and then mrCancel in one handler leads to a single check, which sees mrCancel; setting
// mrNone last withdraws the request.
void Form::setModalResult(int result)
{
    m_modalResult = result;
    if (!m_showingModal || result == mrNone || m_checkPending)
        return;
    m_checkPending = true;
    QTimer::singleShot(0, this, [this] {
        m_checkPending = false;
        guarded([this] { checkModalResult(); }, this);
    });
}

void Form::checkModalResult()
{
    if (!m_showingModal || m_modalResult == mrNone || !isVisible())
        return;
    CloseAction action = CloseAction::Hide;
    bool closing = false;
    try {
        closing = runCloseSequence(action);
    } catch (...) {
        // Back to mrNone, so the form stays open and does not act on a stale result.
        m_modalResult = mrNone;
        throw;
    }
    if (!closing) {
        m_modalResult = mrNone;
        return;
    }
    m_finishing = true;
    QDialog::done(m_modalResult);
    m_finishing = false;
    if (action == CloseAction::Free)
        release();
}

// For a modal form this only requests the close; the form is still open when the call returns, and
// the close handlers may yet refuse.
void Form::closeForm()
{
    if (m_showingModal) {
        setModalResult(mrCancel);
        return;
    }
    CloseAction action = CloseAction::Hide;
    if (!runCloseSequence(action))
        return;
    switch (action) {
    case CloseAction::Minimize:
        showMinimized();
        break;
    case CloseAction::Free:
        QDialog::setVisible(false);
        release();
        break;
    default:
        QDialog::setVisible(false);
        break;
    }
}

// Only checkModalResult, which sets m_finishing, gets through to QDialog; other calls become a
// request that the close handlers can turn down.
void Form::done(int result)
{
    if (m_finishing)
        QDialog::done(result);
    else
        setModalResult(result);
}

void Form::accept()
{
    setModalResult(mrOk);
}

void Form::reject()
{
    if (m_showingModal)
        setModalResult(mrCancel);
    else
        guarded([this] { closeForm(); }, this);
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window's close button (or Alt+F4 from the window manager): the same
    // path as closeForm, and Qt closes nothing by itself.
    event->ignore();
    if (m_showingModal)
        setModalResult(mrCancel);
    else if (isVisible())
        guarded([this] { closeForm(); }, this);
}

// The forms this one owns go with it, each through its own destroy handler,
// after the owner's: deleting them as plain child widgets would skip those.
void Form::runDestroy()
{
    if (m_destroyRun)
        return;
    m_destroyRun = true;
    if (onDestroy)
        guarded([this] { onDestroy(this); }, this);
    // Collected after onDestroy, which may itself have freed some of them. The QPointers cover
    // forms that disappear while a sibling's handler runs.
    const QList<QPointer<Form>> owned = ownedForms();
    for (const QPointer<Form>& form : owned)
        if (form)
            form->runDestroy();
}

// findChildren searches all levels, so the owner is checked: if A owns B and B owns C, A lists
// only B, and C is reached through B's runDestroy.
QList<QPointer<Form>> Form::ownedForms() const
{
    QList<QPointer<Form>> owned;
    const auto all = findChildren<Form*>();
    for (Form* form : all)
        if (owning(form) == this)
            owned.append(form);
    return owned;
}

// The handlers run before the delete, while the derived screen is still whole. The form is gone on
// return; a handler of the form itself should use release instead.
void Form::free()
{
    runDestroy();
    delete this;
}

// Waits for the event loop, so the code that asked can finish with the form still alive. With the
// form as the timer's context, the call is dropped if the form is deleted earlier.
void Form::release()
{
    QTimer::singleShot(0, this, [this] {
        runDestroy();
        deleteLater();
    });
}

// --- focus --------------------------------------------------------------

QWidget* Form::activeControl() const
{
    // Qt remembers the focus widget even while the window is inactive. The owner check leaves out
    // a control that belongs to a nested form.
    QWidget* focus = focusWidget();
    return focus && focus != this && Form::of(focus) == this ? focus : nullptr;
}

Control* Form::focusedControl() const
{
    return dynamic_cast<Control*>(activeControl());
}

void Form::setActiveControl(QWidget* control)
{
    QWidget* current = activeControl();
    if (current == control)
        return;
    // An exception from leave ends the call here, before the focus moves.
    if (auto* leaving = dynamic_cast<Control*>(current))
        leaving->leave();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    else if (current)
        current->clearFocus();
}

bool Form::selectNext(bool forward)
{
    return focusNextPrevChild(forward);
}

QList<QObject*> Form::components() const
{
    QList<QObject*> result;
    const auto all = findChildren<QObject*>();
    for (QObject* object : all)
        if ((creationSerial(object) > 0 || !kindOf(object).isEmpty()) && owning(object) == this)
            result.append(object);
    // Creation order, with objects that have no serial at the end in the order found: serials 5,
    // 0, 2 become 2, 5, 0.
    std::stable_sort(result.begin(), result.end(), [](const QObject* a, const QObject* b) {
        const qint64 sa = creationSerial(a), sb = creationSerial(b);
        if (sa == 0 || sb == 0)
            return sa != 0 && sb == 0;
        return sa < sb;
    });
    return result;
}

// --- keys ---------------------------------------------------------------

bool Form::routeKey(QWidget* receiver, QKeyEvent* event)
{
    // The replacement sent below may come back through here; passing it on keeps the handlers from
    // seeing one key twice.
    if (m_routingReplacement)
        return false;
    // Shortcuts are looked up from the receiver outwards to the form, so the menu nearest the
    // focus wins, and they work without key preview.
    for (QWidget* w = receiver; w; w = w->parentWidget()) {
        if (PopupMenu* menu = ui::popupMenu(w)) {
            if (MenuItem* item = menu->findShortCut(event->keyCombination())) {
                event->accept();
                guarded([item] { item->performClick(); }, item);
                return true;
            }
        }
        if (w == this)
            break;
    }
    if (!m_keyPreview)
        return false;
    QChar replacement;
    switch (Control::runKeyHandlers(this, onKeyDown, onKeyPress, event, replacement)) {
    case Control::KeyOutcome::Pass: return false;
    case Control::KeyOutcome::Swallowed: return true;
    case Control::KeyOutcome::Replaced: break;
    }
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(replacement));
    m_routingReplacement = true;
    QCoreApplication::sendEvent(receiver, &replaced);
    m_routingReplacement = false;
    return true;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    // With key preview on, routeKey runs these handlers before the control gets the key, so they
    // are not run again here.
    if (!m_keyPreview) {
        QChar replacement;
        if (Control::runKeyHandlers(this, onKeyDown, onKeyPress, event, replacement)
            == Control::KeyOutcome::Swallowed)
            return;
    }
    // Not QDialog's: Esc and Enter mean nothing here unless the screen says so.
    QWidget::keyPressEvent(event);
}

} // namespace ui
