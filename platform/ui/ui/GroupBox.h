/*
 * Declares a QGroupBox that takes its parent, name and caption in one call.
 */
#pragma once

#include <QGroupBox>

namespace ui {

class GroupBox : public QGroupBox {
    Q_OBJECT
    Q_CLASSINFO("TalvoKind", "TGroupBox")
public:
    explicit GroupBox(QWidget* parent, const QString& name = {}, const QString& caption = {});
};

} // namespace ui
