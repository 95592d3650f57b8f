#pragma once

#include <QFrame>

class QHBoxLayout;

namespace ui {

// A row of buttons, left to right in the order they are added.
class ToolBar : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TToolBar")
public:
    explicit ToolBar(QWidget* parent, const QString& name = {});

    void addControl(QWidget* control);
    void setColor(const QColor& color);

private:
    QHBoxLayout* m_layout;
};

} // namespace ui
