#pragma once

#include "ui/ControlBase.h"

#include <QCheckBox>

namespace ui {

// onClick runs when the user toggles the box.
class CheckBox : public ControlBase<QCheckBox> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TCheckBox")
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit CheckBox(QWidget* parent, const QString& name = {}, const QString& caption = {});

    NotifyEvent onClick;
};

} // namespace ui
