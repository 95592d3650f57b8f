#include "framework/TF_Global_Form5.h"

#include "ui/Bevel.h"
#include "ui/Panel.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent, const QString& name) : ui::Form(parent, name)
{
    setCaption(QStringLiteral("<Inserir um Título>"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_ToolBar = new ui::Panel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setColor(Qt::white);
    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    Bevel_Panel = new ui::Bevel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    Panel_TopToolBar = new ui::Panel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setColor(Qt::white);
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = new ui::ToolBar(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setColor(Qt::white);
    ToolBar1->setFixedHeight(kButtonHeight + 4);
    Panel_Separator_1 = new ui::Panel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, kButtonHeight);
    ToolBar1->addControl(Panel_Separator_1);
    bar->addWidget(Panel_TopToolBar);
    bar->addWidget(ToolBar1);
    bar->addWidget(Bevel_Panel);
    layout->addWidget(Panel_ToolBar);

    m_clientArea = new QWidget(this);
    m_clientLayout = new QVBoxLayout(m_clientArea);
    layout->addWidget(m_clientArea, 1);

    resize(398, 210 + Panel_ToolBar->sizeHint().height());
}

ui::SpeedButton* TF_Global_Form5::addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                                 QStyle::StandardPixmap glyph)
{
    auto* button = new ui::SpeedButton(ToolBar1, name, caption);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(glyph));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(kButtonWidth, kButtonHeight);
    ToolBar1->addControl(button);
    return button;
}
