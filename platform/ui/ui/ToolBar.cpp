/*
 * Lines controls up from left to right without gaps; a trailing stretch takes the spare width.
 */
#include "ui/ToolBar.h"

#include "ui/Component.h"

#include <QHBoxLayout>

namespace ui {

ToolBar::ToolBar(QWidget* parent, const QString& name) : QFrame(parent), m_layout(new QHBoxLayout(this))
{
    registerComponent(this);
    setObjectName(name);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
}

void ToolBar::addControl(QWidget* control)
{
    control->setParent(this);
    // The stretch stays last: with two controls count() is 3, so the new one goes in at index 2.
    m_layout->insertWidget(m_layout->count() - 1, control);
}

void ToolBar::setColor(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

} // namespace ui
