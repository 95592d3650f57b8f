#pragma once

#include "ui/ToolButton.h"

#include <QString>
#include <QStyle>

class QVBoxLayout;
class QWidget;

namespace ui {
class Bevel;
class Form;
class Panel;
class SpeedButton;
class ToolBar;
}

namespace framework {

// The white tool bar across the top of every framework form: Panel_ToolBar
// holding a 5-pixel white margin (Panel_TopToolBar), the tool bar and a line
// under it (Bevel_Panel), and speed buttons in one style (glyph above caption).
// A form builds one in its constructor and keeps the parts in its own fields,
// under the names its screens know.
//
// Buttons are 65 x 40 by default: a 26-pixel height cannot show a glyph above a
// caption at today's font sizes; the bar grows with them.
class ToolBarFrame {
public:
    static constexpr int kButtonWidth = 65;
    static constexpr int kButtonHeight = 40;

    explicit ToolBarFrame(QWidget* parent, const QString& toolBarName = QStringLiteral("ToolBar1"));

    ui::Panel* panel() const { return m_panel; }
    ui::Panel* topMargin() const { return m_topMargin; }
    ui::ToolBar* toolBar() const { return m_toolBar; }
    ui::Bevel* bevel() const { return m_bevel; }

    // Appended to the tool bar, left to right in the order of the calls.
    ui::SpeedButton* addButton(const QString& name, const QString& caption, const QString& hint,
                               QStyle::StandardPixmap glyph, int width = kButtonWidth);
    ui::ToolButton* addSeparator(const QString& name, ui::ToolButton::Style style, int width = 8);
    // A thin panel between buttons (the 1-pixel rule some forms show).
    ui::Panel* addRule(const QString& name);

private:
    ui::Panel* m_panel;
    ui::Panel* m_topMargin;
    ui::ToolBar* m_toolBar;
    ui::Bevel* m_bevel;
};

// The client area of a framework form: where a screen puts its controls, under
// the tool bar, taking the rest of the window.
struct ClientArea {
    QWidget* widget;
    QVBoxLayout* layout;
};

// Lays the form out top to bottom: the top widget (the tool-bar frame, or a
// panel holding it), then a new client area.
ClientArea layOutUnderToolBar(ui::Form& form, QWidget* top);

} // namespace framework
