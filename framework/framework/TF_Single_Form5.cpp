/*
 * Builds a screen with one exit button and a popup menu item on Esc, and routes the form's events
 * to virtual members. Both ways out meet in B_SairClick: Sair1Click clicks the button from code,
 * and the button's handler closes the form.
 */
#include "framework/TF_Single_Form5.h"

#include "framework/EnterRule.h"
#include "ui/Application.h"
#include "ui/MenuItem.h"
#include "ui/PopupMenu.h"
#include "ui/SpeedButton.h"
#include "ui/ToolBar.h"

TF_Single_Form5::TF_Single_Form5(QWidget* parent, const QString& name) : TF_Global_Form5(parent, name)
{
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint
                   | Qt::WindowTitleHint);
    setKeyPreview(true);

    B_Sair = addSpeedButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                            QStyle::SP_DialogCloseButton);
    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    setPopupMenu(PopupMenu3);

    // Each lambda makes a virtual call through this, so a derived screen's override runs without
    // being bound again. During this constructor the call would still reach the version of this
    // class, since the derived part does not exist yet.
    onCreate = [this](QObject* s) { FormCreate(s); };
    onKeyPress = [this](QObject* s, QChar& key) { FormKeyPress(s, key); };
    onShow = [this](QObject* s) { FormShow(s); };
    onDestroy = [this](QObject* s) { FormDestroy(s); };
    B_Sair->onClick = [this](QObject* s) { B_SairClick(s); };
    Sair1->onClick = [this](QObject* s) { Sair1Click(s); };
}

void TF_Single_Form5::FormCreate(QObject* /*Sender*/)
{
    ui::Application::processMessages();
}

void TF_Single_Form5::FormKeyPress(QObject* /*Sender*/, QChar& Key)
{
    framework::applyEnterRule(*this, Key);
}

void TF_Single_Form5::FormShow(QObject* /*Sender*/) {}

void TF_Single_Form5::FormDestroy(QObject* /*Sender*/) {}

void TF_Single_Form5::B_SairClick(QObject* /*Sender*/)
{
    closeForm();
}

void TF_Single_Form5::Sair1Click(QObject* /*Sender*/)
{
    B_Sair->performClick();
}
