#pragma once

#include "ui/Events.h"

class QFocusEvent;
class QKeyEvent;
class QWidget;

namespace ui {

// What every focusable control of the platform adds to its Qt widget: enter and
// exit handlers and key handlers, with the suite's rules:
//
// - Leaving a control (Tab, click elsewhere, focus set by code) first writes
//   what was typed into a data-aware control to its field, then runs onExit. A
//   text that does not convert is reported and the control keeps the focus;
//   onExit does not run then.
// - Focus that comes and goes because another window (a message dialog, a modal
//   form) is shown is not entering or leaving: no handler runs.
// - Form::setActiveControl(nullptr) leaves the control in our own code (so a
//   failure propagates to the caller) before Qt takes the focus away.
class Control {
public:
    virtual ~Control() = default;

    NotifyEvent onEnter;
    NotifyEvent onExit;
    KeyEvent onKeyDown;
    KeyPressEvent onKeyPress;

    virtual QWidget* widget() = 0;
    virtual bool isDataAware() const { return false; }
    // Writes the text typed into a data-aware control to its field; throws when
    // it does not convert. Nothing for other controls.
    virtual void updateRecord() {}

    // The leaving steps, run by our own code: write, then onExit; exceptions
    // propagate and the control keeps the focus. The focus-out that follows
    // runs nothing more.
    void leave();
    bool isEntered() const { return m_entered; }

    // The character a key event types, as key handlers see it ('\r' for Enter,
    // '\x1b' for Esc, '\b' for Backspace); QChar() for keys that type none.
    static QChar characterOf(const QKeyEvent* event);

    enum class KeyOutcome { Pass, Swallowed, Replaced };
    // Runs a key-down and a key-press handler for one key event, guarded.
    static KeyOutcome runKeyHandlers(QObject* sender, const KeyEvent& keyDown, const KeyPressEvent& keyPress,
                                     QKeyEvent* event, QChar& replacement);

protected:
    // Called by the widget's focus and key events (see ControlBase).
    void focusEntered(QFocusEvent* event);
    void focusLeft(QFocusEvent* event);
    // Runs onKeyDown and onKeyPress: the key goes on unchanged, is swallowed,
    // or goes on as the character the handler put in its place.
    KeyOutcome keyPressed(QKeyEvent* event, QChar& replacement);

    // Data-aware controls switch between display text and edit text here.
    virtual void editEntered() {}
    virtual void editLeft() {}

private:
    bool m_entered = false;
};

} // namespace ui
