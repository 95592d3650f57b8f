/*
 * Sets up a sunken horizontal line and enters it in the components' creation order.
 */
#include "ui/Bevel.h"

#include "ui/Component.h"

namespace ui {

Bevel::Bevel(QWidget* parent, const QString& name) : QFrame(parent)
{
    registerComponent(this);
    setObjectName(name);
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

} // namespace ui
