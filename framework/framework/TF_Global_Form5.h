#pragma once

#include "framework/ToolBarFrame.h"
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
class TF_Global_Form5 : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = framework::ToolBarFrame::kButtonWidth;
    static constexpr int kButtonHeight = framework::ToolBarFrame::kButtonHeight;

    explicit TF_Global_Form5(QWidget* parent = nullptr, const QString& name = QStringLiteral("F_Global_Form5"));

    ui::Panel* Panel_ToolBar;
    ui::Panel* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    ui::Panel* Panel_Separator_1;
    ui::Bevel* Bevel_Panel;

    QWidget* clientArea() const { return m_client.widget; }
    QVBoxLayout* clientLayout() const { return m_client.layout; }

    // A speed button in the chain's style, appended to ToolBar1.
    ui::SpeedButton* addSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                    QStyle::StandardPixmap glyph);

private:
    framework::ToolBarFrame m_toolBar;
    framework::ClientArea m_client;
};
