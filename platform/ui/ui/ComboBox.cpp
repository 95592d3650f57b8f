/*
 * Runs onChange, guarded, from activated: user picks emit it, setCurrentIndex() does not.
 */
#include "ui/ComboBox.h"

#include "ui/Application.h"

namespace ui {

ComboBox::ComboBox(QWidget* parent, const QString& name) : ControlBase(parent, name)
{
    connect(this, &QComboBox::activated, this, [this] {
        if (onChange)
            guarded([this] { onChange(this); }, this);
    });
}

} // namespace ui
