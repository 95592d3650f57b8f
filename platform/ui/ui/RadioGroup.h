#pragma once

#include "ui/Events.h"

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace ui {

// A framed group of radio buttons built from a list of captions; itemIndex is
// the checked one (-1 for none). onClick runs when the user picks an item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TRadioGroup")
public:
    explicit RadioGroup(QWidget* parent, const QString& name = {}, const QString& caption = {});

    QStringList items() const { return m_items; }
    void setItems(const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);
    QRadioButton* button(int index) const;

    NotifyEvent onClick;

protected:
    // The user picked the item; data-aware groups write it to their field.
    virtual void itemClicked(int index);

private:
    QStringList m_items;
    QButtonGroup* m_group;
    QVBoxLayout* m_layout;
};

} // namespace ui
