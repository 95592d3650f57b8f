#pragma once

#include "ui/ControlBase.h"

#include <QLineEdit>

namespace ui {

// A one-line edit box. onChange runs whenever the text changes, typed or set.
class Edit : public ControlBase<QLineEdit> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TEdit")
public:
    explicit Edit(QWidget* parent, const QString& name = {});

    NotifyEvent onChange;
};

} // namespace ui
