/*
 * Passes text changes to onChange through guarded; a setText from code triggers it as well as
 * typing.
 */
#include "ui/Memo.h"

#include "ui/Application.h"

namespace ui {

Memo::Memo(QWidget* parent, const QString& name) : ControlBase(parent, name)
{
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (onChange)
            guarded([this] { onChange(this); }, this);
    });
}

} // namespace ui
