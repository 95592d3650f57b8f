#pragma once

#include "ui/Events.h"

#include <QToolButton>

namespace ui {

// A flat tool-bar button that never takes the focus (so the control being edited
// is not left when it is clicked), glyph above the caption, bold navy caption.
// A '&' in the caption gives it an Alt+letter shortcut.
class SpeedButton : public QToolButton {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TSpeedButton")
    Q_PROPERTY(QString caption READ text WRITE setText)
public:
    explicit SpeedButton(QWidget* parent, const QString& name = {}, const QString& caption = {});

    NotifyEvent onClick;
    // Runs the click handler now, whatever the enabled state (code may click a
    // button the user cannot); exceptions propagate.
    void performClick();
};

} // namespace ui
