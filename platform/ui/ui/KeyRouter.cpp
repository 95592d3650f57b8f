#include "ui/KeyRouter.h"

#include "ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace ui {

void KeyRouter::install()
{
    static QPointer<KeyRouter> s_router;
    if (s_router || !QApplication::instance())
        return;
    s_router = new KeyRouter(QApplication::instance());
    QApplication::instance()->installEventFilter(s_router);
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    // A key that a control leaves unhandled travels on to its parents: only its
    // first delivery counts.
    QWidget* focus = QApplication::focusWidget();
    if (focus ? receiver != focus : !receiver->isWindow())
        return false;
    Form* form = Form::of(receiver);
    // Drop-down lists and menus open in windows of their own: their keys are theirs.
    if (!form || receiver->window() != form)
        return false;
    return form->routeKey(receiver, static_cast<QKeyEvent*>(event));
}

} // namespace ui
