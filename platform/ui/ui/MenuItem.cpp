/*
 * Ties a menu action to its click handler and compares its shortcut with pressed keys. A user's
 * click arrives through triggered and runs performClick inside guarded, while a direct
 * performClick lets exceptions out.
 */
#include "ui/MenuItem.h"

#include "ui/Application.h"
#include "ui/Component.h"

namespace ui {

namespace {
QKeyCombination normalized(QKeyCombination key)
{
    // Keypad Enter carries both its own key code and KeypadModifier, so both are folded:
    // Ctrl+keypad Enter compares equal to Ctrl+Return.
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    const Qt::Key code = key.key() == Qt::Key_Enter ? Qt::Key_Return : key.key();
    return QKeyCombination(modifiers, code);
}
}

MenuItem::MenuItem(QObject* parent, const QString& name, const QString& caption, const QKeySequence& shortCut)
    : QAction(parent)
{
    registerComponent(this);
    setObjectName(name);
    setText(caption);
    setSeparator(caption == QLatin1String("-"));
    setShortCut(shortCut);
    connect(this, &QAction::triggered, this, [this] { guarded([this] { performClick(); }, this); });
}

void MenuItem::setShortCut(const QKeySequence& shortCut)
{
    m_shortCut = shortCut;
    // Shown in the menu only: the menu is never the shortcut's context.
    setShortcutContext(Qt::WidgetShortcut);
    setShortcut(shortCut);
}

bool MenuItem::matches(QKeyCombination key) const
{
    // Only the first key of a sequence is compared, and an empty shortcut matches nothing.
    return !m_shortCut.isEmpty() && normalized(m_shortCut[0]) == normalized(key);
}

void MenuItem::performClick()
{
    if (isEnabled() && onClick)
        onClick(this);
}

} // namespace ui
