#pragma once

#include <QFrame>

namespace ui {

// A sunken line, such as the bottom line under a tool bar.
class Bevel : public QFrame {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TBevel")
public:
    explicit Bevel(QWidget* parent, const QString& name = {});
};

} // namespace ui
