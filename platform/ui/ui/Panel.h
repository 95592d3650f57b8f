#pragma once

#include <QColor>
#include <QFrame>

namespace ui {

// A plain container with an optional background colour (the white tool-bar
// panels); a bevelled or flat frame.
class Panel : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TPanel")
public:
    explicit Panel(QWidget* parent, const QString& name = {});
    void setColor(const QColor& color);
};

} // namespace ui
