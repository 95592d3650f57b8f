#pragma once

#include "ui/ControlBase.h"

#include <QComboBox>

namespace ui {

// A drop-down list. onChange runs when the user picks another entry.
class ComboBox : public ControlBase<QComboBox> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TComboBox")
public:
    explicit ComboBox(QWidget* parent, const QString& name = {});

    NotifyEvent onChange;
};

} // namespace ui
