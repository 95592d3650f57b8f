#pragma once

#include "ui/ControlBase.h"

#include <QPushButton>

namespace ui {

// A push button; takes the focus, so clicking it leaves the control being edited.
class Button : public ControlBase<QPushButton> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TButton")
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit Button(QWidget* parent, const QString& name = {}, const QString& caption = {});

    NotifyEvent onClick;
    void performClick();
};

} // namespace ui
