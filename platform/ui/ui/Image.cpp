/*
 * Builds the picture control, registering it and giving it its name.
 */
#include "ui/Image.h"

#include "ui/Component.h"

namespace ui {

Image::Image(QWidget* parent, const QString& name) : QLabel(parent)
{
    registerComponent(this);
    setObjectName(name);
}

} // namespace ui
