/*
 * Builds the frame and gives it a background colour on request.
 */
#include "ui/Panel.h"

#include "ui/Component.h"

namespace ui {

Panel::Panel(QWidget* parent, const QString& name) : QFrame(parent)
{
    registerComponent(this);
    setObjectName(name);
}

void Panel::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    // Qt fills a child widget with its Window colour only when this is on.
    setAutoFillBackground(true);
}

} // namespace ui
