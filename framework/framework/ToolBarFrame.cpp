/*
 * Assembles the tool bar strip of a form and splits the form into that strip and the area below.
 * The constructor stacks margin, bar and bevel in one panel; the add methods then create controls
 * as children of the bar and append them. layOutUnderToolBar takes the finished panel, or one
 * holding it, and returns the area the screen fills.
 */
#include "framework/ToolBarFrame.h"

#include "ui/Bevel.h"
#include "ui/Form.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QVBoxLayout>

namespace framework {

ToolBarFrame::ToolBarFrame(QWidget* parent, const QString& toolBarName)
{
    m_panel = new ui::Panel(parent, QStringLiteral("Panel_ToolBar"));
    m_panel->setColor(Qt::white);
    auto* bar = new QVBoxLayout(m_panel);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    m_topMargin = new ui::Panel(m_panel, QStringLiteral("Panel_TopToolBar"));
    m_topMargin->setColor(Qt::white);
    m_topMargin->setFixedHeight(5);
    m_toolBar = new ui::ToolBar(m_panel, toolBarName);
    m_toolBar->setColor(Qt::white);
    // The bar stands 4 pixels taller than its buttons: 40 + 4 gives 44.
    m_toolBar->setFixedHeight(kButtonHeight + 4);
    m_bevel = new ui::Bevel(m_panel, QStringLiteral("Bevel_Panel"));
    bar->addWidget(m_topMargin);
    bar->addWidget(m_toolBar);
    bar->addWidget(m_bevel);
}

ui::SpeedButton* ToolBarFrame::addButton(const QString& name, const QString& caption, const QString& hint,
                                         QStyle::StandardPixmap glyph, int width)
{
    auto* button = new ui::SpeedButton(m_toolBar, name, caption);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setIcon(m_toolBar->style()->standardIcon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(width, kButtonHeight);
    m_toolBar->addControl(button);
    return button;
}

ui::ToolButton* ToolBarFrame::addSeparator(const QString& name, ui::ToolButton::Style style, int width)
{
    auto* separator = new ui::ToolButton(m_toolBar, name, style, width);
    m_toolBar->addControl(separator);
    return separator;
}

ui::Panel* ToolBarFrame::addRule(const QString& name)
{
    auto* rule = new ui::Panel(m_toolBar, name);
    rule->setFixedSize(1, kButtonHeight);
    m_toolBar->addControl(rule);
    return rule;
}

ClientArea layOutUnderToolBar(ui::Form& form, QWidget* top)
{
    // Constructing the layout on the form installs it there. A widget takes only one layout, so
    // the form must not have one yet.
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(top);
    ClientArea area{new QWidget(&form), nullptr};
    area.layout = new QVBoxLayout(area.widget);
    // Stretch 1, against the default 0 of the top widget, gives the spare height to the client
    // area.
    layout->addWidget(area.widget, 1);
    return area;
}

} // namespace framework
