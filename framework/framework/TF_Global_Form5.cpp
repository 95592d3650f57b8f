/*
 * Builds a base form with a tool bar on top and an empty client area under it, to which derived
 * screens add their buttons and controls.
 */
#include "framework/TF_Global_Form5.h"

#include "ui/Panel.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent, const QString& name)
    : ui::Form(parent, name), m_toolBar(this)
{
    setCaption(QStringLiteral("<Inserir um Título>"));
    Panel_ToolBar = m_toolBar.panel();
    Panel_TopToolBar = m_toolBar.topMargin();
    ToolBar1 = m_toolBar.toolBar();
    Bevel_Panel = m_toolBar.bevel();
    Panel_Separator_1 = m_toolBar.addRule(QStringLiteral("Panel_Separator_1"));
    m_client = framework::layOutUnderToolBar(*this, Panel_ToolBar);
    // The 210 is the height under the tool bar, whose own height is added.
    resize(398, 210 + Panel_ToolBar->sizeHint().height());
}

ui::SpeedButton* TF_Global_Form5::addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                                 QStyle::StandardPixmap glyph)
{
    return m_toolBar.addButton(name, caption, hint, glyph);
}
