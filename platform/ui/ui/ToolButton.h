#pragma once

#include <QFrame>

namespace ui {

// A tool-bar separator (a gap) or divider (a vertical line) of a given width.
class ToolButton : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TToolButton")
public:
    enum class Style { Separator, Divider };
    ToolButton(QWidget* parent, const QString& name, Style style = Style::Separator, int width = 8);
};

} // namespace ui
