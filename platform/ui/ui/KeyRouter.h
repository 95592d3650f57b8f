#pragma once

#include <QObject>

namespace ui {

// Sees every key press before the focused control does and hands it to the
// control's form (menu shortcuts, key preview). One per process, installed on the
// QApplication by the first form.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace ui
