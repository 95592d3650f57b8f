/*
 * Builds radio buttons from a caption list, using each caption's position as the button's id in
 * the group. A user's click travels from idClicked to the virtual itemClicked, which runs onClick;
 * setItemIndex changes the check without taking that path.
 */
#include "ui/RadioGroup.h"

#include "ui/Application.h"
#include "ui/Component.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

RadioGroup::RadioGroup(QWidget* parent, const QString& name, const QString& caption)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    registerComponent(this);
    setObjectName(name);
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { itemClicked(id); });
}

void RadioGroup::setItems(const QStringList& items)
{
    // buttons() returns a copy of the list, so buttons can be removed and deleted during the loop.
    for (QAbstractButton* old : m_group->buttons()) {
        m_group->removeButton(old);
        delete old;
    }
    m_items = items;
    for (int i = 0; i < items.size(); ++i) {
        // New buttons start unchecked, so itemIndex is -1 until one is picked or set.
        auto* radio = new QRadioButton(items.at(i), this);
        m_group->addButton(radio, i);
        m_layout->addWidget(radio);
    }
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // With three items, 0 to 2 check a button; -1 or 3 finds none and clears the group.
    if (QAbstractButton* radio = m_group->button(index)) {
        radio->setChecked(true);
        return;
    }
    // No item checked: an exclusive group refuses to uncheck its last button.
    m_group->setExclusive(false);
    for (QAbstractButton* radio : m_group->buttons())
        radio->setChecked(false);
    // Exclusive again, so the next pick unchecks the others.
    m_group->setExclusive(true);
}

QRadioButton* RadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void RadioGroup::itemClicked(int /*index*/)
{
    if (onClick)
        guarded([this] { onClick(this); }, this);
}

} // namespace ui
