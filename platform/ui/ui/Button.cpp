#include "ui/Button.h"

#include "ui/Application.h"

namespace ui {

Button::Button(QWidget* parent, const QString& name, const QString& caption) : ControlBase(parent, name)
{
    setText(caption);
    // Enter belongs to the form's rules, not to a default button.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { guarded([this] { performClick(); }, this); });
}

void Button::performClick()
{
    if (onClick)
        onClick(this);
}

} // namespace ui
