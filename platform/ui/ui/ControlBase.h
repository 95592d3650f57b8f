/*
 * Template that adds the Control rules to a concrete Qt widget class. Focus events go to the Qt
 * class first and then to Control's focus steps, while a key press goes through the key handlers
 * first and reaches controlKeyPress only when they did not swallow it.
 */
#pragma once

#include "ui/Component.h"
#include "ui/Control.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

// Puts the Control rules on a Qt widget class.
template <typename W>
class ControlBase : public W, public Control {
public:
    explicit ControlBase(QWidget* parent, const QString& name = {}) : W(parent)
    {
        registerComponent(this);
        this->setObjectName(name);
    }

    QWidget* widget() override { return this; }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        W::focusInEvent(event);
        focusEntered(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        W::focusOutEvent(event);
        focusLeft(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        QChar replacement;
        switch (keyPressed(event, replacement)) {
        case KeyOutcome::Swallowed: return;
        case KeyOutcome::Pass: controlKeyPress(event); return;
        case KeyOutcome::Replaced: break;
        }
        // The substitute carries Key_unknown, so the widget acts on the character alone. Its
        // accepted flag is copied back because Qt reads the original event when deciding whether
        // to offer the key to the parent.
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, event->modifiers(), QString(replacement));
        controlKeyPress(&replaced);
        event->setAccepted(replaced.isAccepted());
    }
    // The widget's own key handling; data-aware controls check editing first.
    virtual void controlKeyPress(QKeyEvent* event) { W::keyPressEvent(event); }
};

} // namespace ui
