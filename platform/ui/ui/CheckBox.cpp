/*
 * Runs onClick, guarded, from clicked, which user toggles emit but setChecked() does not.
 */
#include "ui/CheckBox.h"

#include "ui/Application.h"

namespace ui {

CheckBox::CheckBox(QWidget* parent, const QString& name, const QString& caption) : ControlBase(parent, name)
{
    setText(caption);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (onClick)
            guarded([this] { onClick(this); }, this);
    });
}

} // namespace ui
