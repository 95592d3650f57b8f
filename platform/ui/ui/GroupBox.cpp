/*
 * Builds a titled frame that registers itself as a component and takes its name.
 */
#include "ui/GroupBox.h"

#include "ui/Component.h"

namespace ui {

GroupBox::GroupBox(QWidget* parent, const QString& name, const QString& caption) : QGroupBox(caption, parent)
{
    registerComponent(this);
    setObjectName(name);
}

} // namespace ui
