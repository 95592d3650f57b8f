#pragma once

#include "ui/Events.h"

#include <QAction>
#include <QKeySequence>

namespace ui {

// A menu item: caption, shortcut and click handler. Shortcuts are not Qt
// shortcuts: the form looks them up itself, from the popup menu of the focused
// control up to the form's own (see Form). A caption "-" makes a separator.
class MenuItem : public QAction {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TMenuItem")
public:
    MenuItem(QObject* parent, const QString& name, const QString& caption = {},
             const QKeySequence& shortCut = {});

    NotifyEvent onClick;

    QKeySequence shortCut() const { return m_shortCut; }
    void setShortCut(const QKeySequence& shortCut);
    // Enter and keypad Enter are one key: users press either.
    bool matches(QKeyCombination key) const;

    // Runs the click handler when the item is enabled; exceptions propagate.
    void performClick();

private:
    QKeySequence m_shortCut;
};

} // namespace ui
