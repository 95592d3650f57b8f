/*
 * Declares a radio button whose caption property is Qt's own button text, with one handler slot
 * for clicks.
 */
#pragma once

#include "ui/ControlBase.h"

#include <QRadioButton>

namespace ui {

class RadioButton : public ControlBase<QRadioButton> {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TRadioButton")
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit RadioButton(QWidget* parent, const QString& name = {}, const QString& caption = {});

    NotifyEvent onClick;
};

} // namespace ui
