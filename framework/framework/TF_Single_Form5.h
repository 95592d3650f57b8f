#pragma once

#include "framework/TF_Global_Form5.h"

namespace ui {
class MenuItem;
class PopupMenu;
}

// The single-purpose screen: an exit button, Esc closing through it, Enter
// moving to the next control, key preview on.
//
// Handlers are virtual members bound to the form's events in the constructor;
// a derived screen overrides one and calls the base version first:
//     void FormShow(QObject* Sender) override { TF_Single_Form5::FormShow(Sender); ... }
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_Single_Form5"));

    ui::SpeedButton* B_Sair;
    ui::PopupMenu* PopupMenu3;
    ui::MenuItem* Sair1;

    // Lets the window under the new screen repaint before the screen sets itself up.
    virtual void FormCreate(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
};
