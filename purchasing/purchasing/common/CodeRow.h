#pragma once

#include <QString>

class QWidget;
namespace ui {
class DBEdit;
class SpeedButton;
}

// A code box of the purchasing screens as users know it: the box, its "..."
// lookup button right after it, and the name the code stands for.
class CodeRow {
public:
    static ui::SpeedButton* lookupButton(QWidget* parent, const QString& name);
    // Puts box, button and name (or a stretch when there is none) in one row.
    static QWidget* build(QWidget* parent, ui::DBEdit* box, ui::SpeedButton* button, QWidget* name);
};
