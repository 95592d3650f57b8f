/*
 * Passes clicks to onClick through guarded; checking the button with setChecked does not run the
 * handler.
 */
#include "ui/RadioButton.h"

#include "ui/Application.h"

namespace ui {

RadioButton::RadioButton(QWidget* parent, const QString& name, const QString& caption) : ControlBase(parent, name)
{
    setText(caption);
    connect(this, &QRadioButton::clicked, this, [this] {
        if (onClick)
            guarded([this] { onClick(this); }, this);
    });
}

} // namespace ui
