#pragma once

#include "ui/Form.h"

#include <QStyle>

class QVBoxLayout;

namespace ui {
class Bevel;
class Panel;
class SpeedButton;
class ToolBar;
}

// The first of the base forms: the white tool bar across the top (a 5-pixel
// margin above the buttons, a line under them) and nothing else. Screens put
// their own controls in clientLayout(), under the tool bar.
//
// Deviation kept on purpose: buttons are 65 x 40 (glyph above caption need that
// much to be readable with today's fonts); the bar grows with them.
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 40;

    explicit TF_Global_Form5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_Global_Form5"));

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Panel* Panel_Separator_1;
    ui::Bevel* Bevel_Panel;

    QWidget* clientArea() const { return m_clientArea; }
    QVBoxLayout* clientLayout() const { return m_clientLayout; }

    // A speed button in the chain's style, appended to ToolBar1.
    ui::SpeedButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                    QStyle::StandardPixmap glyph);

private:
    QWidget* m_clientArea;
    QVBoxLayout* m_clientLayout;
};
