#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenu>

namespace ui {

class MenuItem;

// A popup menu of a form or a control, holding menu items with shortcuts.
class PopupMenu : public QMenu {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TPopupMenu")
public:
    PopupMenu(QWidget* parent, const QString& name);

    MenuItem* addItem(const QString& name, const QString& caption, const QKeySequence& shortCut = {});
    QList<MenuItem*> items() const;
    // The first enabled item with that shortcut, or nullptr.
    MenuItem* findShortCut(QKeyCombination key) const;
};

} // namespace ui
