/*
 * Builds a fixed-width gap for a tool bar; the divider style adds a sunken vertical line as its
 * frame.
 */
#include "ui/ToolButton.h"

#include "ui/Component.h"

namespace ui {

ToolButton::ToolButton(QWidget* parent, const QString& name, Style style, int width) : QFrame(parent)
{
    registerComponent(this);
    setObjectName(name);
    setFixedWidth(width);
    if (style == Style::Divider) {
        setFrameShape(QFrame::VLine);
        setFrameShadow(QFrame::Sunken);
    }
}

} // namespace ui
