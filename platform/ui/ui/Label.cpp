/*
 * Builds a text label that registers itself and takes its name.
 */
#include "ui/Label.h"

#include "ui/Component.h"

namespace ui {

Label::Label(QWidget* parent, const QString& name, const QString& caption) : QLabel(caption, parent)
{
    registerComponent(this);
    setObjectName(name);
}

} // namespace ui
