/*
 * Turns Qt focus and key events into enter, exit and key handlers. m_entered pairs each exit with
 * an entry: focusEntered() sets it, and focusLeft() or leave() clears it once updateRecord() has
 * succeeded. focusLeft() reports failures through guarded(), while leave() lets them reach its
 * caller.
 */
#include "ui/Control.h"

#include "ui/Application.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

// While a control is being left, focus that comes back from a window shown by
// its exit handler is not an entry into the control Qt was moving to.
int s_leaving = 0;

// A counter rather than a flag, since one control's exit handler can cause another to be left.
struct LeavingScope {
    LeavingScope() { ++s_leaving; }
    ~LeavingScope() { --s_leaving; }
};

bool isWindowSwitch(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

QChar keyCharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(u'\r');
    case Qt::Key_Escape: return QChar(u'\x1b');
    case Qt::Key_Backspace: return QChar(u'\b');
    case Qt::Key_Tab:
    // Tab yields no character, so onKeyPress is not run for it.
    case Qt::Key_Backtab: return {};
    default: break;
    }
    return event->text().isEmpty() ? QChar() : event->text().at(0);
}

} // namespace

void Control::leave()
{
    LeavingScope scope;
    updateRecord();
    // Cleared before onExit, so a focus loss caused by the handler does not run the exit twice; a
    // throw restores it.
    m_entered = false;
    try {
        if (onExit)
            onExit(widget());
    } catch (...) {
        m_entered = true;
        throw;
    }
    editLeft();
}

void Control::focusEntered(QFocusEvent* event)
{
    if (m_entered || (isWindowSwitch(event->reason()) && s_leaving > 0))
        return;
    m_entered = true;
    editEntered();
    if (onEnter)
        guarded([&] { onEnter(widget()); }, widget());
}

void Control::focusLeft(QFocusEvent* event)
{
    // Switching windows or opening a popup is not an exit: the control stays entered and its
    // record is not updated.
    if (!m_entered || isWindowSwitch(event->reason()))
        return;
    LeavingScope scope;
    QWidget* self = widget();
    try {
        updateRecord();
    } catch (...) {
        // Back to the control before anything is shown, so the control Qt was
        // moving to is never entered.
        self->setFocus(Qt::OtherFocusReason);
        // Rethrows the exception being handled, so guarded() can report it; this works only inside
        // the catch block.
        guarded([] { throw; }, self);
        return;
    }
    m_entered = false;
    editLeft();
    if (onExit)
        guarded([&] { onExit(self); }, self);
}

Control::KeyOutcome Control::keyPressed(QKeyEvent* event, QChar& replacement)
{
    return runKeyHandlers(widget(), onKeyDown, onKeyPress, event, replacement);
}

Control::KeyOutcome Control::runKeyHandlers(QObject* sender, const KeyEvent& onKeyDown,
                                            const KeyPressEvent& onKeyPress, QKeyEvent* event, QChar& replacement)
{
    if (onKeyDown) {
        int key = event->key();
        // A handler that throws or sets the key to 0 consumes the event. Any other change to the
        // key is ignored.
        if (!guarded([&] { onKeyDown(sender, key, event->modifiers()); }, sender) || key == 0) {
            event->accept();
            return KeyOutcome::Swallowed;
        }
    }
    const QChar original = keyCharacter(event);
    if (onKeyPress && !original.isNull()) {
        replacement = original;
        if (!guarded([&] { onKeyPress(sender, replacement); }, sender) || replacement.isNull()) {
            event->accept();
            return KeyOutcome::Swallowed;
        }
        // Turning "." into "," gives Replaced; the event is not accepted here, and the caller gets
        // the new character in replacement.
        if (replacement != original)
            return KeyOutcome::Replaced;
    }
    return KeyOutcome::Pass;
}

QChar Control::characterOf(const QKeyEvent* event)
{
    return keyCharacter(event);
}

} // namespace ui
