/*
 * Runs onChange under guarded, since the call comes from a Qt signal; an unset handler is skipped.
 */
#include "ui/Edit.h"

#include "ui/Application.h"

namespace ui {

Edit::Edit(QWidget* parent, const QString& name) : ControlBase(parent, name)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange)
            guarded([this] { onChange(this); }, this);
    });
}

} // namespace ui
