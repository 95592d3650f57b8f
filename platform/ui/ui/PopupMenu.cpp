/*
 * Builds a menu of MenuItems and finds the one a key belongs to.
 */
#include "ui/PopupMenu.h"

#include "ui/Component.h"
#include "ui/MenuItem.h"

namespace ui {

PopupMenu::PopupMenu(QWidget* parent, const QString& name) : QMenu(parent)
{
    registerComponent(this);
    setObjectName(name);
}

MenuItem* PopupMenu::addItem(const QString& name, const QString& caption, const QKeySequence& shortCut)
{
    // The menu is the item's parent and deletes it along with itself.
    auto* item = new MenuItem(this, name, caption, shortCut);
    addAction(item);
    return item;
}

QList<MenuItem*> PopupMenu::items() const
{
    QList<MenuItem*> result;
    for (QAction* action : actions())
        if (auto* item = qobject_cast<MenuItem*>(action))
            result.append(item);
    return result;
}

MenuItem* PopupMenu::findShortCut(QKeyCombination key) const
{
    // Items are tried in menu order, and a disabled one is passed over so that a later item with
    // the same shortcut can match.
    for (MenuItem* item : items())
        if (item->isEnabled() && item->matches(key))
            return item;
    return nullptr;
}

} // namespace ui
